// Every operating-system call of the program on POSIX systems: profile files, the directory
// search, standard input and output, and the break signal. Errors become the program's codes.
#include <dirent.h>
#include <fcntl.h>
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

namespace platform {
namespace {

// Raised by the break handler, read by the run: the only state the handler may touch.
volatile std::sig_atomic_t gBreakRequested = 0;

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;
constexpr int kWriteProtected = 150;
constexpr int kWriteFault = 160;
constexpr int kReadFault = 161;

enum class Direction { reading, writing };

// The program's code for an errno; what has no code of its own passes on its number.
int failureCode(int error, Direction direction) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return direction == Direction::reading ? kReadFault : kWriteFault;
    default:
      return error;
  }
}

// True when an interrupted call is to be made again: always, unless the break came.
bool retryAfter(int error) {
  return error == EINTR && gBreakRequested == 0;
}

extern "C" void onBreakSignal(int) {
  gBreakRequested = 1;
}

// Copies `text` into `path` (NUL-terminated); false when it does not fit.
bool copyPath(std::string_view text, PathText& path) {
  if (text.size() >= kPathCapacity) return false;
  std::memcpy(path.chars, text.data(), text.size());
  path.chars[text.size()] = '\0';
  return true;
}

// Splits a name into its folder ("." when it has none, "/" for the root) and its last part.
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
  splitName(name, folder, base);
  struct stat info {};
  return ::stat(folder.chars, &info) == 0 && S_ISDIR(info.st_mode) ? 2 : kPathNotFound;
}

// The checks before a create: could `finalName` be written or replaced in its folder now?
int checkCanReplace(const char* finalName, const PathText& folder) {
  struct stat info {};
  if (::stat(folder.chars, &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? kPathNotFound
                                               : failureCode(errno, Direction::writing);
  }
  if (!S_ISDIR(info.st_mode)) return kPathNotFound;
  if (::stat(finalName, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return kAccessDenied;
    if (::access(finalName, W_OK) != 0) return failureCode(errno, Direction::writing);
  } else if (errno != ENOENT) {
    return failureCode(errno, Direction::writing);
  }
  if (::access(folder.chars, W_OK | X_OK) != 0) return failureCode(errno, Direction::writing);
  return 0;
}

// Writes ".<base>.<pid>.<attempt>.tmp" in the folder of the final name into `path`.
bool temporaryNameFor(const PathText& folder, std::string_view base, unsigned attempt,
                      PathText& path) {
  char digits[64];
  std::string_view folderText(folder.chars);
  bool hasFolder = folderText != ".";
  std::size_t prefix = hasFolder ? folderText.size() + (folderText == "/" ? 0 : 1) : 0;
  int length =
      std::snprintf(digits, sizeof digits, ".%ld.%u.tmp", static_cast<long>(::getpid()), attempt);
  if (length < 0 || prefix + 1 + base.size() + static_cast<std::size_t>(length) >= kPathCapacity) {
    return false;
  }
  char* out = path.chars;
  if (hasFolder) {
    std::memcpy(out, folderText.data(), folderText.size());
    out += folderText.size();
    if (folderText != "/") *out++ = '/';
  }
  *out++ = '.';
  std::memcpy(out, base.data(), base.size());
  out += base.size();
  std::memcpy(out, digits, static_cast<std::size_t>(length) + 1);
  return true;
}

std::optional<FileIdentity> identityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

// Waits until standard input has something, or the break arrives; race-free because the break
// signals stay blocked except inside pselect.
bool waitForInputOrBreak() {
  sigset_t blocked;
  sigset_t original;
  sigemptyset(&blocked);
  for (int signal : kBreakSignals) sigaddset(&blocked, signal);
  ::sigprocmask(SIG_BLOCK, &blocked, &original);
  int ready = 0;
  while (gBreakRequested == 0) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    ready = ::pselect(1, &readable, nullptr, nullptr, nullptr, &original);
    if (ready >= 0 || errno != EINTR) break;
  }
  ::sigprocmask(SIG_SETMASK, &original, nullptr);
  return gBreakRequested == 0;
}

}  // namespace

OpenResult openFileForReading(const char* name) {
  int fd;
  do {
    fd = ::open(name, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && retryAfter(errno));
  if (fd < 0 && errno == ENOENT) return {kNoFile, missingNameCode(name)};
  if (fd < 0) return {kNoFile, failureCode(errno, Direction::reading)};
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return {kNoFile, kAccessDenied};  // a directory is no profile
  }
  return {fd, 0};
}

OpenResult createTemporaryBeside(const char* finalName, PathText& temporaryName) {
  PathText folder;
  std::string_view base;
  splitName(finalName, folder, base);
  if (int failure = checkCanReplace(finalName, folder); failure != 0) return {kNoFile, failure};
  for (unsigned attempt = 0;; ++attempt) {
    if (!temporaryNameFor(folder, base, attempt, temporaryName)) return {kNoFile, ENAMETOOLONG};
    int fd = ::open(temporaryName.chars, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) return {fd, 0};
    if (errno != EEXIST && !retryAfter(errno)) {
      temporaryName.chars[0] = '\0';
      return {kNoFile, failureCode(errno, Direction::writing)};
    }
  }
}

IoResult readFile(FileHandle file, char* buffer, std::size_t capacity) {
  ssize_t count;
  do {
    count = ::read(static_cast<int>(file), buffer, capacity);
  } while (count < 0 && retryAfter(errno));
  if (count < 0) return {0, failureCode(errno, Direction::reading)};
  return {static_cast<std::size_t>(count), 0};
}

int writeFile(FileHandle file, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(static_cast<int>(file), bytes, count);
    if (written < 0 && retryAfter(errno)) continue;
    if (written < 0) return failureCode(errno, Direction::writing);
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

std::optional<std::uint64_t> sizeOfOpenFile(FileHandle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

int commitTemporary(FileHandle file, const char* temporaryName, const char* finalName) {
  int failure = 0;
  int result;
  do {
    result = ::fdatasync(static_cast<int>(file));
  } while (result != 0 && retryAfter(errno));
  if (result != 0) failure = failureCode(errno, Direction::writing);
  int closeFailure = closeFile(file);
  if (failure == 0) failure = closeFailure;
  if (failure == 0 && ::rename(temporaryName, finalName) != 0) {
    failure = failureCode(errno, Direction::writing);
  }
  if (failure != 0) ::unlink(temporaryName);
  return failure;
}

void discardTemporary(FileHandle file, const char* temporaryName) {
  if (file != kNoFile) ::close(static_cast<int>(file));
  if (temporaryName[0] != '\0') ::unlink(temporaryName);
}

std::optional<PathText> findRegularFileIgnoringCase(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  PathText exact;
  if (name.empty() || !copyPath(name, exact)) return std::nullopt;
  if (isRegularFile(exact.chars)) return exact;
  PathText folder;
  std::string_view base;
  splitName(name, folder, base);
  DIR* directory = ::opendir(folder.chars);
  if (directory == nullptr) return std::nullopt;
  std::optional<PathText> found;
  // Of several names that differ only in case, the first in byte order wins, on every system.
  while (const dirent* entry = ::readdir(directory)) {
    if (!sameIgnoringCase(entry->d_name, base)) continue;
    PathText candidate;
    if (!copyPath(name.substr(0, name.size() - base.size()), candidate)) continue;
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
    if (!waitForInputOrBreak()) return {0, 0};
    ssize_t count = ::read(0, buffer, capacity);
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno == EINTR) continue;  // the wait above notices a break
    if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return {0, failureCode(errno, Direction::reading)};
  }
}

int writeStandardOutput(const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(1, bytes, count);
    if (written < 0 && errno == EINTR) {
      if (gBreakRequested != 0) return 0;
      continue;
    }
    if (written < 0) return failureCode(errno, Direction::writing);
    if (written == 0) return kDiskFull;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

void writeStandardOutputUnbuffered(const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(1, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

void installBreakHandling() {
  struct sigaction action {};
  action.sa_handler = onBreakSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting console read must return at once
  for (int signal : kBreakSignals) ::sigaction(signal, &action, nullptr);
  // A closed pipe on standard output gives an error code, never the end of the process.
  std::signal(SIGPIPE, SIG_IGN);
}

void removeBreakHandling() {
  // SIGPIPE stays ignored: the stop report to a closed pipe must not change the exit status.
  for (int signal : kBreakSignals) std::signal(signal, SIG_DFL);
}

bool breakRequested() {
  return gBreakRequested != 0;
}

}  // namespace platform
