// Fuzzes the whole dialogue: arbitrary console input to the built program, run as a child
// process in a folder of small profiles. The run must end in time with one of the program's
// exit statuses, leave the profiles unchanged and leave no temporary file; every new file is a
// complete profile (ends with CR LF). The profiles' volumes are powers of two, which no
// standard output name takes; inputs with "/" (a typed name outside the folder) or "DHW" (a
// typed name that may replace a profile that is not an input) are passed over.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> kProfiles = {
    {"06DHW001.txt", "5\r\n7\r\n"},
    {"06DHW002.txt", "10\r\n20\r\n30\r\n"},
    {"06DHW016.txt", "1.5\r\n\r\n2.5 words\r\n"},
    {"06DHW004.txt", "1\r\n12,5\r\n"},
    {"06DHW008.txt", "1.5E38\r\n1.5E38\r\n"},
    {"60DHW001.txt", "100.0\r\n0\r\n"},
    {"60DHW002.txt", "200.0\n0\n"},
    {"01DHW001.txt", "\x1a"},
    {"01DHW002.txt", "3\r\n"},
};
const std::set<int> kExitStatuses = {0, 2, 3, 4, 5, 100, 101, 104, 106, 205};
constexpr auto kTimeLimit = std::chrono::seconds(10);

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "dialogue property broken: %s\n", what);
  std::abort();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

const fs::path& workFolder();

// Removes the folder of the runs and its input file when the fuzzer ends.
void removeWorkFolder() {
  std::error_code ignored;
  fs::remove_all(workFolder(), ignored);
  fs::remove(workFolder().string() + ".in", ignored);
}

// The folder of the runs, made once; every run starts from the profiles alone. Never freed:
// the removal at exit comes after the destruction of static values.
const fs::path& workFolder() {
  static const fs::path* folder = [] {
    char pattern[] = "/tmp/superpose-fuzz-XXXXXX";
    auto* made = new fs::path(::mkdtemp(pattern));
    std::atexit(removeWorkFolder);
    return made;
  }();
  return *folder;
}

void resetFolder() {
  for (const fs::directory_entry& entry : fs::directory_iterator(workFolder())) {
    if (kProfiles.count(entry.path().filename().string()) == 0) fs::remove_all(entry.path());
  }
  for (const auto& [name, content] : kProfiles) {
    std::ofstream out(workFolder() / name, std::ios::binary | std::ios::trunc);
    out << content;
  }
}

// Runs the program with the input as its standard input; its exit status, -1 on a timeout.
int runProgram(std::string_view input) {
  fs::path inputFile = workFolder().string() + ".in";
  {
    std::ofstream out(inputFile, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  pid_t child = ::fork();
  if (child == 0) {
    int in = ::open(inputFile.c_str(), O_RDONLY);
    int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0) ::_exit(120);
    if (::chdir(workFolder().c_str()) != 0) ::_exit(121);
    ::execl(SUPERPOSE_FUZZ_PROGRAM, SUPERPOSE_FUZZ_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(122);
  }
  auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  int status = 0;
  for (;;) {
    // The fuzzer's own timer signal may interrupt the wait: that is no end of the child.
    pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    require(ended == 0 || errno == EINTR, "waiting for the program failed");
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void checkFolder() {
  for (const auto& [name, content] : kProfiles) {
    require(readFile(workFolder() / name) == content, "an input profile changed");
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(workFolder())) {
    std::string name = entry.path().filename().string();
    if (kProfiles.count(name) != 0 || entry.is_directory()) continue;
    require(name.size() < 4 || name.substr(name.size() - 4) != ".tmp", "a temporary file was left");
    std::string content = readFile(entry.path());
    require(content.size() >= 2 && content.substr(content.size() - 2) == "\r\n",
            "a new profile is not complete");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.find('/') != std::string_view::npos || input.find("DHW") != std::string_view::npos) {
    return -1;  // not added to the corpus
  }
  resetFolder();
  int status = runProgram(input);
  require(status != -1, "the run did not end in time");
  if (kExitStatuses.count(status) == 0) {
    std::fprintf(stderr, "exit status %d\n", status);
    require(false, "an exit status the program does not give");
  }
  checkFolder();
  return 0;
}
