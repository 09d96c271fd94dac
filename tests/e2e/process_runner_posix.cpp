// Runs the program as a child process with pipes for standard input and output.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/process_runner.h"

namespace {

struct Pipe {
  int readEnd = -1;
  int writeEnd = -1;
};

Pipe makePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  return {fds[0], fds[1]};
}

// The ids the child takes on when it is to run unprivileged; looked up before the fork, since
// the child may only make async-signal-safe calls.
struct ChildIdentity {
  bool change = false;
  uid_t user = 65534;
  gid_t group = 65534;
};

ChildIdentity identityFor(const ProcessRequest& request) {
  ChildIdentity identity;
  identity.change = request.unprivileged && geteuid() == 0;
  if (const passwd* nobody = getpwnam("nobody")) identity.user = nobody->pw_uid;
  if (const group* nogroup = getgrnam("nogroup")) identity.group = nogroup->gr_gid;
  return identity;
}

bool capturesOutput(const ProcessRequest& request) {
  return request.outputPath.empty() && !request.closeStandardOutput;
}

// Standard output of the child: the pipe, a given file, or closed. False when it failed.
bool setUpChildOutput(const ProcessRequest& request, Pipe output) {
  if (request.closeStandardOutput) return close(STDOUT_FILENO) == 0 || errno == EBADF;
  if (request.outputPath.empty()) return dup2(output.writeEnd, STDOUT_FILENO) >= 0;
  int fd = open(request.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  return fd >= 0 && dup2(fd, STDOUT_FILENO) >= 0 && close(fd) == 0;
}

// The limits of the request; the file-size signal is ignored so that a write fails instead.
bool setUpChildLimits(const ProcessRequest& request) {
  if (request.fileSizeLimitBytes >= 0) {
    rlimit limit{static_cast<rlim_t>(request.fileSizeLimitBytes),
                 static_cast<rlim_t>(request.fileSizeLimitBytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    signal(SIGXFSZ, SIG_IGN);
  }
  if (request.openFilesLimit >= 0) {
    // Inherited descriptors would take numbers the program is meant to get.
    for (int fd = STDERR_FILENO + 1; fd < 4096; ++fd) close(fd);
    rlimit limit{static_cast<rlim_t>(request.openFilesLimit),
                 static_cast<rlim_t>(request.openFilesLimit)};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  }
  return true;
}

bool dropPrivileges(ChildIdentity identity) {
  if (!identity.change) return true;
  return setgroups(0, nullptr) == 0 && setgid(identity.group) == 0 && setuid(identity.user) == 0;
}

// Standard error of the child: a given file, or the test's own.
bool setUpChildError(const ProcessRequest& request) {
  if (request.errorPath.empty()) return true;
  int fd = open(request.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  return fd >= 0 && dup2(fd, STDERR_FILENO) >= 0 && close(fd) == 0;
}

// The child's environment: the request's settings, then the test's own except those it sets.
// Made before the fork, since the child may only make async-signal-safe calls.
std::vector<std::string> environmentFor(const ProcessRequest& request) {
  std::vector<std::string> settings = request.environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view setting(*entry);
    std::string_view name = setting.substr(0, setting.find('='));
    bool replaced = false;
    for (const std::string& own : request.environment) {
      replaced = replaced || std::string_view(own).substr(0, own.find('=')) == name;
    }
    if (!replaced) settings.emplace_back(setting);
  }
  return settings;
}

[[noreturn]] void startChild(const ProcessRequest& request, ChildIdentity identity,
                             char* const* environment, Pipe input, Pipe output, char* const* argv) {
  dup2(input.readEnd, STDIN_FILENO);
  if (!setUpChildOutput(request, output) || !setUpChildError(request)) _exit(125);
  if (chdir(request.workingFolder.c_str()) != 0) _exit(126);
  if (!dropPrivileges(identity) || !setUpChildLimits(request)) _exit(125);
  execve(request.program.c_str(), argv, environment);
  _exit(127);
}

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// The parent's side of one run: feeds standard input, collects standard output, sends the
// break and enforces the time limit.
class RunWatch {
 public:
  RunWatch(const ProcessRequest& request, pid_t child, int inputFd, int outputFd)
      : request_(request), child_(child), inputFd_(inputFd), outputFd_(outputFd) {
    keepInputOpen_ = request.breakAfterOutputBytes >= 0 || request.breakAfterSeconds >= 0;
    start_ = std::chrono::steady_clock::now();
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::milliseconds(static_cast<long>(request.timeLimitSeconds * 1000));
    if (request.input.empty() && !keepInputOpen_) closeInput();
  }

  ProcessOutcome run() {
    bool running = true;
    while (running) {
      sendBreakWhenDue();
      if (std::chrono::steady_clock::now() > deadline_) {
        kill(child_, SIGKILL);
        outcome_.timedOut = true;
      }
      running = step();
    }
    closeInput();
    if (outputFd_ >= 0) close(outputFd_);
    if (!exited_) {
      int waitStatus = 0;
      waitpid(child_, &waitStatus, 0);
      outcome_.exitStatus = statusOf(waitStatus);
    }
    return outcome_;
  }

 private:
  void closeInput() {
    if (inputFd_ >= 0) close(inputFd_);
    inputFd_ = -1;
  }

  void sendBreakWhenDue() {
    if (breakSent_ || !keepInputOpen_) return;
    if (request_.breakAfterSeconds >= 0) {
      std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
      if (elapsed.count() < request_.breakAfterSeconds) return;
    } else if (static_cast<long>(outcome_.output.size()) < request_.breakAfterOutputBytes) {
      return;
    }
    kill(child_, SIGINT);
    breakSent_ = true;
  }

  // One round of waiting; false once the run is over.
  bool step() {
    bool wantInput = inputFd_ >= 0 && written_ < request_.input.size();
    pollfd fds[2] = {{outputFd_, POLLIN, 0}, {inputFd_, POLLOUT, 0}};
    pollfd* first = outputFd_ >= 0 ? &fds[0] : &fds[1];
    nfds_t count = (outputFd_ >= 0 ? 1 : 0) + (wantInput ? 1 : 0);
    poll(first, count, 20);
    if (wantInput && (fds[1].revents & (POLLOUT | POLLERR))) feedInput();
    if (outputFd_ < 0) return !childHasExited();
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[65536];
      ssize_t n = read(outputFd_, buffer, sizeof buffer);
      if (n > 0) outcome_.output.append(buffer, static_cast<std::size_t>(n));
      if (n == 0) return false;
    }
    return true;
  }

  void feedInput() {
    ssize_t n = write(inputFd_, request_.input.data() + written_, request_.input.size() - written_);
    if (n > 0) written_ += static_cast<std::size_t>(n);
    if (n < 0 && errno != EAGAIN) written_ = request_.input.size();
    if (written_ == request_.input.size() && !keepInputOpen_) closeInput();
  }

  bool childHasExited() {
    int waitStatus = 0;
    if (waitpid(child_, &waitStatus, WNOHANG) != child_) return false;
    exited_ = true;
    outcome_.exitStatus = statusOf(waitStatus);
    return true;
  }

  const ProcessRequest& request_;
  pid_t child_;
  int inputFd_;
  int outputFd_;
  bool keepInputOpen_ = false;
  bool breakSent_ = false;
  bool exited_ = false;
  std::size_t written_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point deadline_;
  ProcessOutcome outcome_;
};

}  // namespace

ProcessOutcome runProcess(const ProcessRequest& request) {
  signal(SIGPIPE, SIG_IGN);
  ChildIdentity identity = identityFor(request);
  std::vector<std::string> settings = environmentFor(request);
  std::vector<char*> environment;
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);
  Pipe input = makePipe();
  Pipe output = makePipe();
  // The argument list is made before the fork: the child may not allocate.
  std::vector<std::string> words{request.program};
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) startChild(request, identity, environment.data(), input, output, argv.data());
  close(input.readEnd);
  close(output.writeEnd);
  fcntl(input.writeEnd, F_SETFL, O_NONBLOCK);
  int outputFd = output.readEnd;
  if (!capturesOutput(request)) {
    close(outputFd);
    outputFd = -1;
  }
  return RunWatch(request, child, input.writeEnd, outputFd).run();
}
