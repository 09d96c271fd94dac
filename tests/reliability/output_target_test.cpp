// Where the new profile goes, on whole runs: the file it replaces keeps its permissions and owner,
// links stay links, FIFOs and devices are written straight, names the file system takes work,
// and whatever the final replacement would refuse is refused at the create step. Each run shows
// the console of a plain run, or stops before the pass; nothing temporary is ever left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "reliability/fault_support.h"

namespace {

namespace fs = std::filesystem;
using namespace transcript;

constexpr const char* kEarlier = "earlier result\r\n";
const std::string kOutput = profileOf({"    15", "    27"});
// 251 characters plus ".txt" make 255 bytes.
const std::string kLongName = std::string(251, 'n');  // with ".txt" the longest name there is

// This is the console up to the step that creates the output, where the refused cases stop.
std::string consoleUpToCreate() {
  return opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() + volumeQuestion();
}

// The console of the same answers in a folder with nothing but the two inputs.
std::string plainRunConsole(const std::string& answers) {
  // The expected console comes from a fresh run with the same answers, so each case is compared
  // with a real plain run rather than a written transcript.
  ScratchFolder plain;
  plain.write("06DHW001.txt", profileOf({"5", "7"}));
  plain.write("06DHW002.txt", profileOf({"10", "20"}));
  return runProcess(requestIn(plain, answers)).output;
}

struct stat statOf(const fs::path& path) {
  // lstat describes a symbolic link itself rather than its target. On failure the zeroed struct is
  // returned, so every mode check fails instead of reading garbage.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

struct TargetCase {
  std::string name;
  // Sets the folder up; a text to skip the case with where the system cannot.
  std::function<std::string(const ScratchFolder&)> setUp;
  std::string answers;
  int expectedStatus;
  std::string expectedConsole;  // empty: that of a plain run
  // Checks the folder afterwards (besides the inputs and that nothing hidden is left).
  std::function<void(const ScratchFolder&)> check;
  bool unprivileged = false;
  bool withFifoReader = false;  // reads 06DHW003.txt, a FIFO, while the run goes on
};

class OutputTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(OutputTarget, RunsAsAPlainRunOrStopsAtTheCreate) {
  const TargetCase& testCase = GetParam();
  ScratchFolder folder;
  // Every user gets all rights here, so an unprivileged run can create its output in the folder.
  openToEveryone(folder.path());
  folder.write("06DHW001.txt", profileOf({"5", "7"}));
  folder.write("06DHW002.txt", profileOf({"10", "20"}));
  fs::create_directory(folder.path() / "sub");
  // A non-empty text from the setup means the system cannot build this case, and the case is
  // skipped.
  if (std::string skip = testCase.setUp(folder); !skip.empty()) GTEST_SKIP() << skip;

  ProcessRequest request = requestIn(folder, testCase.answers);
  request.timeLimitSeconds = 30;
  if (testCase.unprivileged) {
    // The unprivileged run needs the copy that every user may start.
    request.program = programForEveryone();
    request.unprivileged = true;
  }
  std::string received;
  {
    // The reader opens the FIFO before the run, so the program's open of it does not wait. The
    // reader is gone when the block ends.
    std::optional<FifoReader> reader;
    if (testCase.withFifoReader) reader.emplace(folder.path() / "06DHW003.txt");
    ProcessOutcome outcome = runProcess(request);
    // By the time finish is called the run is over, so the writer has closed the FIFO and all of
    // its lines have been read.
    if (reader) received = reader->finish();
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
    std::string expected = testCase.expectedConsole.empty() ? plainRunConsole(testCase.answers)
                                                            : testCase.expectedConsole;
    EXPECT_EQ(maskStopLocation(outcome.output), expected);
  }
  if (testCase.withFifoReader) {
    EXPECT_EQ(received, kOutput);
  }
  testCase.check(folder);
  EXPECT_TRUE(hiddenNames(folder.path()).empty());
  EXPECT_TRUE(hiddenNames(folder.path() / "sub").empty());
  EXPECT_EQ(folder.read("06DHW001.txt"), profileOf({"5", "7"}));
}

std::string writeEarlier(const ScratchFolder& folder, const std::string& name, mode_t mode) {
  folder.write(name, kEarlier);
  ::chmod((folder.path() / name).c_str(), mode);
  return "";
}

std::string makeDevice(const ScratchFolder& folder, const std::string& name, unsigned minor) {
  // On Linux, character device major 1 gives minor 3 for the null device and minor 7 for the full
  // device. Making the node needs privilege, and a failure skips the case.
  if (::mknod((folder.path() / name).c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
    return "cannot make a device node here";
  }
  return "";
}

// The answers are time scale 6 and volumes 100 and 200, then empty answers. The records come out
// as 5 + 10 = 15 and 7 + 20 = 27, which is kOutput.
const std::string kStandard = "6\n100\n200\n\n\n";

std::vector<TargetCase> targetCases() {
  return {
      {"PrivateFileStaysPrivate",
       [](const ScratchFolder& f) { return writeEarlier(f, "06DHW003.txt", 0600); }, kStandard, 0,
       "",
       [](const ScratchFolder& f) {
         EXPECT_EQ(f.read("06DHW003.txt"), kOutput);
         // The 07777 mask keeps the permission bits and drops the file type.
         EXPECT_EQ(statOf(f.path() / "06DHW003.txt").st_mode & 07777, 0600u);
       }},
      {"OwnerAndGroupAreKept",
       [](const ScratchFolder& f) {
         if (::geteuid() != 0) return std::string("only root may give a file another owner");
         writeEarlier(f, "06DHW003.txt", 0640);
         ::chown((f.path() / "06DHW003.txt").c_str(), 65534, 65534);
         return std::string();
       },
       kStandard, 0, "",
       [](const ScratchFolder& f) {
         struct stat info = statOf(f.path() / "06DHW003.txt");
         EXPECT_EQ(info.st_uid, 65534u);
         EXPECT_EQ(info.st_gid, 65534u);
         EXPECT_EQ(info.st_mode & 07777, 0640u);
         EXPECT_EQ(f.read("06DHW003.txt"), kOutput);
       }},
      {"LinkStaysALinkAndItsTargetIsReplaced",
       [](const ScratchFolder& f) {
         writeEarlier(f, "sub/real.txt", 0640);
         // The relative target is resolved from the link's own folder, so the link points to the
         // file in sub.
         fs::create_symlink("sub/real.txt", f.path() / "06DHW003.txt");
         return std::string();
       },
       kStandard, 0, "",
       [](const ScratchFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f.path() / "06DHW003.txt"));
         EXPECT_EQ(f.read("sub/real.txt"), kOutput);
         EXPECT_EQ(statOf(f.path() / "sub/real.txt").st_mode & 07777, 0640u);
       }},
      {"FileWithAnotherHardLinkIsRefused",
       [](const ScratchFolder& f) {
         writeEarlier(f, "06DHW003.txt", 0644);
         // The second link raises the link count to 2, and this file is refused with status 5.
         fs::create_hard_link(f.path() / "06DHW003.txt", f.path() / "sub/other.txt");
         return std::string();
       },
       kStandard, 5, consoleUpToCreate() + stopReport(5),
       [](const ScratchFolder& f) {
         EXPECT_EQ(f.read("06DHW003.txt"), kEarlier);
         // A count still at 2 shows the named file was neither replaced nor unlinked.
         EXPECT_EQ(fs::hard_link_count(f.path() / "sub/other.txt"), 2u);
       }},
      {"FifoGetsTheLinesStraight",
       [](const ScratchFolder& f) {
         ::mkfifo((f.path() / "06DHW003.txt").c_str(), 0644);
         return std::string();
       },
       kStandard, 0, "",
       [](const ScratchFolder& f) {
         EXPECT_TRUE(S_ISFIFO(statOf(f.path() / "06DHW003.txt").st_mode));
       },
       false, true},
      {"NullDeviceIsADryRun",
       [](const ScratchFolder& f) { return makeDevice(f, "06DHW003.txt", 3); }, kStandard, 0, "",
       [](const ScratchFolder& f) {
         EXPECT_TRUE(S_ISCHR(statOf(f.path() / "06DHW003.txt").st_mode));
       }},
      {"DeviceThatTakesNothingStopsAtTheFirstRecord",
       [](const ScratchFolder& f) { return makeDevice(f, "06DHW003.txt", 7); }, kStandard, 101,
       consoleUpToCreate() + line("Please wait !") + stopReport(101),
       [](const ScratchFolder& f) {
         EXPECT_TRUE(S_ISCHR(statOf(f.path() / "06DHW003.txt").st_mode));
       }},
      {"LongestNameTheFileSystemTakes",
       [](const ScratchFolder& f) { return writeEarlier(f, kLongName + ".txt", 0644); },
       "6\n100\n100\n\n" + kLongName + "\n\n", 0, "",
       [](const ScratchFolder& f) {
         EXPECT_EQ(f.read(kLongName + ".txt"), profileOf({"    10", "    14"}));
       }},
      {"AppendOnlyFileIsRefusedAtTheCreate",
       [](const ScratchFolder& f) {
         writeEarlier(f, "06DHW003.txt", 0644);
         if (!setAppendOnly(f.path() / "06DHW003.txt", true)) {
           return std::string("no append-only attribute here");
         }
         return std::string();
       },
       kStandard, 5, consoleUpToCreate() + stopReport(5),
       [](const ScratchFolder& f) {
         // The attribute is cleared first, because an append-only file cannot be removed
         // afterwards.
         setAppendOnly(f.path() / "06DHW003.txt", false);
         EXPECT_EQ(f.read("06DHW003.txt"), kEarlier);
       }},
      {"AnotherUsersFileInAStickyFolderIsRefusedAtTheCreate",
       [](const ScratchFolder& f) {
         if (::geteuid() != 0) return std::string("needs root to set up another user's file");
         writeEarlier(f, "06DHW003.txt", 0666);
         ::chmod(f.path().c_str(), 01777);
         return std::string();
       },
       kStandard, 5, consoleUpToCreate() + stopReport(5),
       [](const ScratchFolder& f) { EXPECT_EQ(f.read("06DHW003.txt"), kEarlier); }, true},
  };
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTarget, testing::ValuesIn(targetCases()),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                           return info.param.name;
                         });

}  // namespace
