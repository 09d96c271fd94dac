// Runs the program as a child process with pipes for standard input and output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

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

[[noreturn]] void startChild(const ProcessRequest& request, Pipe input, Pipe output) {
  dup2(input.readEnd, STDIN_FILENO);
  dup2(output.writeEnd, STDOUT_FILENO);
  if (chdir(request.workingFolder.c_str()) != 0) _exit(126);
  execl(request.program.c_str(), request.program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

ProcessOutcome runProcess(const ProcessRequest& request) {
  signal(SIGPIPE, SIG_IGN);
  Pipe input = makePipe();
  Pipe output = makePipe();
  pid_t child = fork();
  if (child == 0) startChild(request, input, output);
  close(input.readEnd);
  close(output.writeEnd);
  fcntl(input.writeEnd, F_SETFL, O_NONBLOCK);

  ProcessOutcome outcome;
  std::size_t written = 0;
  bool breakSent = false;
  bool keepInputOpen = request.breakAfterOutputBytes >= 0;
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(request.timeLimitSeconds * 1000));
  int inputFd = input.writeEnd;
  if (request.input.empty() && !keepInputOpen) {
    close(inputFd);
    inputFd = -1;
  }
  for (;;) {
    if (!breakSent && keepInputOpen &&
        static_cast<long>(outcome.output.size()) >= request.breakAfterOutputBytes) {
      kill(child, SIGINT);
      breakSent = true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      outcome.timedOut = true;
    }
    pollfd fds[2] = {{output.readEnd, POLLIN, 0}, {inputFd, POLLOUT, 0}};
    bool wantInput = inputFd >= 0 && written < request.input.size();
    poll(fds, wantInput ? 2 : 1, 20);
    if (wantInput && (fds[1].revents & (POLLOUT | POLLERR))) {
      ssize_t n = write(inputFd, request.input.data() + written, request.input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) written = request.input.size();
      if (written == request.input.size() && !keepInputOpen) {
        close(inputFd);
        inputFd = -1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[65536];
      ssize_t n = read(output.readEnd, buffer, sizeof buffer);
      if (n > 0) {
        outcome.output.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) break;
    }
  }
  if (inputFd >= 0) close(inputFd);
  close(output.readEnd);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  outcome.exitStatus = statusOf(waitStatus);
  return outcome;
}
