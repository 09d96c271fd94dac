// The operating-system calls of the program on POSIX systems: reading profile files, the
// directory search, standard input and output, and the break signal (the output profile is in
// output_posix.cpp). Errors become the program's codes (error_codes_posix.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/break_signal.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/posix_support.h"

namespace platform {
namespace {

// Raised by the break handler, read by the run: the only state the handler may touch.
volatile std::sig_atomic_t gBreakRequested = 0;

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;

using posix::Direction;
using posix::failureCode;

// The code of a failed read or write; an interrupted call that was not made again met the break.
int failureOf(int error, Direction direction) {
  return error == EINTR ? kInterruptedByBreak : failureCode(error, direction);
}

extern "C" void onBreakSignal(int) {
  gBreakRequested = 1;
}

// The break signals blocked; gives the mask that was in force before, for the wait.
sigset_t blockBreakSignals() {
  sigset_t blocked;
  sigset_t original;
  sigemptyset(&blocked);
  for (int signal : kBreakSignals) sigaddset(&blocked, signal);
  ::sigprocmask(SIG_BLOCK, &blocked, &original);
  return original;
}

// Waits until the descriptor can be read (or written), or, with `stopAtBreak`, the break
// arrives; false after a break. Race-free because the break signals stay blocked except inside
// pselect.
bool waitUntilReady(int fd, bool forWriting, bool stopAtBreak) {
  sigset_t original = blockBreakSignals();
  while (!stopAtBreak || gBreakRequested == 0) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    int count = ::pselect(fd + 1, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr,
                          nullptr, nullptr, &original);
    if (count >= 0 || errno != EINTR) break;
  }
  ::sigprocmask(SIG_SETMASK, &original, nullptr);
  return !stopAtBreak || gBreakRequested == 0;
}

// Writes all bytes to standard output. A pipe handed over in non-blocking mode that is full is
// waited for, as a blocking one would be. With `stopAtBreak` the break ends it early with 0.
int writeAllToOutput(const char* bytes, std::size_t count, bool stopAtBreak) {
  while (count > 0) {
    ssize_t written = ::write(1, bytes, count);
    if (written < 0 && errno == EINTR) {
      if (stopAtBreak && gBreakRequested != 0) return 0;
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitUntilReady(1, true, stopAtBreak)) return 0;
      continue;
    }
    if (written < 0) return failureCode(errno, Direction::writing);
    if (written == 0) return kDiskFull;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

bool isRegularFile(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

// ENOENT for a name whose folder is missing is a missing path, not a missing file.
int missingNameCode(const char* name) {
  PathText folder;
  std::string_view base;
  posix::splitName(name, folder, base);
  struct stat info {};
  return ::stat(folder.chars, &info) == 0 && S_ISDIR(info.st_mode) ? 2 : kPathNotFound;
}

std::optional<FileIdentity> identityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

namespace posix {

bool retryAfter(int error) {
  return error == EINTR && gBreakRequested == 0;
}

bool copyPath(std::string_view text, PathText& path) {
  if (text.size() >= kPathCapacity) return false;
  std::memcpy(path.chars, text.data(), text.size());
  path.chars[text.size()] = '\0';
  return true;
}

void splitName(std::string_view name, PathText& folder, std::string_view& base) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    copyPath(".", folder);
    base = name;
    return;
  }
  copyPath(slash == 0 ? std::string_view("/") : name.substr(0, slash), folder);
  base = name.substr(slash + 1);
}

}  // namespace posix

OpenResult openFileForReading(const char* name) {
  int fd;
  do {
    fd = ::open(name, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && posix::retryAfter(errno));
  if (fd < 0 && errno == ENOENT) return {kNoFile, missingNameCode(name)};
  if (fd < 0) return {kNoFile, failureOf(errno, Direction::reading)};
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return {kNoFile, kAccessDenied};  // a directory is no profile
  }
  return {fd, 0};
}

IoResult readFile(FileHandle file, char* buffer, std::size_t capacity) {
  ssize_t count;
  do {
    count = ::read(static_cast<int>(file), buffer, capacity);
  } while (count < 0 && posix::retryAfter(errno));
  if (count < 0) return {0, failureOf(errno, Direction::reading)};
  return {static_cast<std::size_t>(count), 0};
}

int writeFile(FileHandle file, const char* bytes, std::size_t count) {
  while (count > 0) {
    // A signal that comes during a write that has taken part of the bytes ends it early with
    // that count: the break is then noticed here, before the next write waits again.
    if (gBreakRequested != 0) return kInterruptedByBreak;
    ssize_t written = ::write(static_cast<int>(file), bytes, count);
    if (written < 0 && posix::retryAfter(errno)) continue;
    if (written < 0) return failureOf(errno, Direction::writing);
    if (written == 0) return kDiskFull;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

int closeFile(FileHandle file) {
  // An interrupted close has still released the descriptor: it must not be closed again.
  if (::close(static_cast<int>(file)) != 0 && errno != EINTR) {
    return failureCode(errno, Direction::writing);
  }
  return 0;
}

int seekFile(FileHandle file, std::uint64_t offset) {
  if (::lseek(static_cast<int>(file), static_cast<off_t>(offset), SEEK_SET) < 0) {
    return failureCode(errno, Direction::reading);
  }
  return 0;
}

std::size_t inputFilesHeldOpenAtMost() {
  constexpr rlim_t kKeptFree = 16;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return static_cast<std::size_t>(-1);
  }
  return limit.rlim_cur > kKeptFree ? static_cast<std::size_t>(limit.rlim_cur - kKeptFree) : 0;
}

std::optional<std::uint64_t> sizeOfOpenFile(FileHandle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<PathText> findRegularFileIgnoringCase(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  PathText exact;
  if (name.empty() || !posix::copyPath(name, exact)) return std::nullopt;
  if (isRegularFile(exact.chars)) return exact;
  PathText folder;
  std::string_view base;
  posix::splitName(name, folder, base);
  DIR* directory = ::opendir(folder.chars);
  if (directory == nullptr) return std::nullopt;
  std::optional<PathText> found;
  // Of several names that differ only in case, the first in byte order wins, on every system.
  while (const dirent* entry = ::readdir(directory)) {
    if (!sameIgnoringCase(entry->d_name, base)) continue;
    PathText candidate;
    if (!posix::copyPath(name.substr(0, name.size() - base.size()), candidate)) continue;
    std::strncat(candidate.chars, entry->d_name, kPathCapacity - 1 - std::strlen(candidate.chars));
    if (!isRegularFile(candidate.chars)) continue;
    if (!found || std::strcmp(candidate.chars, found->chars) < 0) found = candidate;
  }
  ::closedir(directory);
  return found;
}

std::optional<FileIdentity> identityOfOpenFile(FileHandle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return std::nullopt;
  return identityOf(info);
}

std::optional<FileIdentity> identityOfName(const char* name) {
  struct stat info {};
  if (::stat(name, &info) != 0) return std::nullopt;
  return identityOf(info);
}

void setUpConsole() {}  // POSIX has no text mode: bytes pass unchanged

bool standardOutputIsTerminal() {
  return ::isatty(1) == 1;
}

bool standardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

IoResult readStandardInput(char* buffer, std::size_t capacity) {
  while (true) {
    if (!waitUntilReady(0, false, true)) return {0, 0};
    ssize_t count = ::read(0, buffer, capacity);
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno == EINTR) continue;  // the wait above notices a break
    if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return {0, failureCode(errno, Direction::reading)};
  }
}

int writeStandardOutput(const char* bytes, std::size_t count) {
  return writeAllToOutput(bytes, count, true);
}

void writeStandardOutputUnbuffered(const char* bytes, std::size_t count) {
  writeAllToOutput(bytes, count, false);
}

void installBreakHandling() {
  struct sigaction action {};
  action.sa_handler = onBreakSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting console read must return at once
  for (int signal : kBreakSignals) {
    // A signal that the parent ignored stays ignored, as `nohup` and background jobs expect.
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
  // A closed pipe on standard output gives an error code, never the end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  // A write beyond the file-size limit fails as a full disk does, instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
}

void removeBreakHandling() {
  // SIGPIPE and SIGXFSZ stay ignored: the stop report must not change the exit status.
  for (int signal : kBreakSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onBreakSignal) {
      std::signal(signal, SIG_DFL);
    }
  }
}

bool breakRequested() {
  return gBreakRequested != 0;
}

}  // namespace platform
