// The output profile on POSIX: every check that the final replacement could fail, a new file in
// the target's folder (without a name until the commit where Linux allows it), the owner and
// permissions of the file it replaces, the durable replacement, and devices written straight.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/break_signal.h"
#include "platform/file_system.h"
#include "platform/posix_support.h"

namespace platform {
namespace {

using posix::Direction;

constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kInvalidName = 123;
constexpr int kMaxLinkDepth = 40;  // as the system's own limit: more is a loop of links
// A new file that replaces another starts private and takes the old one's bits before the
// first record is written; a file of a new name gets what the user's file mask allows.
constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kNewFileMode = 0666;

// The code of a failed call while writing; an interrupted call that was not made again met the
// break.
int failureOf(int error) {
  if (error == EINTR) return kInterruptedByBreak;
  return posix::failureCode(error, Direction::writing);
}

// Follows symbolic links from `name` to the name that is no link, which need not exist yet (a
// link to a missing file creates that file, as a shell's redirection does).
int resolveLinks(const char* name, PathText& target) {
  if (!posix::copyPath(name, target)) return kInvalidName;
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat info {};
    if (::lstat(target.chars, &info) != 0) return errno == ENOENT ? 0 : failureOf(errno);
    if (!S_ISLNK(info.st_mode)) return 0;
    char link[kPathCapacity];
    ssize_t length = ::readlink(target.chars, link, sizeof link);
    if (length < 0) return failureOf(errno);
    if (static_cast<std::size_t>(length) >= sizeof link) return kInvalidName;
    std::string_view linkText(link, static_cast<std::size_t>(length));
    // A relative link is read from the folder the link lies in.
    std::string_view current(target.chars);
    std::size_t slash = current.rfind('/');
    std::size_t prefix = linkText[0] == '/' || slash == std::string_view::npos ? 0 : slash + 1;
    if (prefix + linkText.size() >= kPathCapacity) return kInvalidName;
    std::memcpy(target.chars + prefix, linkText.data(), linkText.size());
    target.chars[prefix + linkText.size()] = '\0';
  }
  return kPathNotFound;
}

// True when the file's attributes forbid removing or replacing it (append-only, immutable).
bool isProtected(const char* name) {
  struct statx info {};
  if (::statx(AT_FDCWD, name, 0, STATX_BASIC_STATS, &info) != 0) return false;
  std::uint64_t known = info.stx_attributes_mask & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE);
  return (info.stx_attributes & known) != 0;
}

// True when something is mounted over the file's name (a bind mount, even from the same file
// system): such a name cannot be replaced.
bool isMountedOver(const char* name, const char* folder) {
#ifdef STATX_MNT_ID
  struct statx file {};
  struct statx parent {};
  if (::statx(AT_FDCWD, name, 0, STATX_MNT_ID, &file) != 0 ||
      ::statx(AT_FDCWD, folder, 0, STATX_MNT_ID, &parent) != 0) {
    return false;
  }
  bool known = (file.stx_mask & parent.stx_mask & STATX_MNT_ID) != 0;
  return known && file.stx_mnt_id != parent.stx_mnt_id;
#else
  (void)name;
  (void)folder;
  return false;
#endif
}

// The folder must exist, be a folder, take new files and allow its entries to be replaced.
int checkFolder(const PathText& folder, struct stat& info) {
  if (::stat(folder.chars, &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : failureOf(errno);
  }
  if (!S_ISDIR(info.st_mode)) return kPathNotFound;
  if (::faccessat(AT_FDCWD, folder.chars, W_OK | X_OK, AT_EACCESS) != 0) return failureOf(errno);
  if (isProtected(folder.chars)) return kAccessDenied;
  return 0;
}

// What the rename at the end would refuse, or what the program refuses itself, for an existing
// file of the name: anything but a regular file it may write, a file with other hard links
// (they would keep the old content: the program does not choose for them), another user's file
// in a folder with the sticky bit, a protected file, or a file mounted over its name.
int checkReplaceable(const char* target, const struct stat& info, const PathText& folderName,
                     const struct stat& folder) {
  if (!S_ISREG(info.st_mode)) return kAccessDenied;
  if (::faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) return failureOf(errno);
  if (info.st_nlink > 1) return kAccessDenied;
  uid_t user = ::geteuid();
  bool sticky = (folder.st_mode & S_ISVTX) != 0;
  if (sticky && user != 0 && info.st_uid != user && folder.st_uid != user) return kAccessDenied;
  if (isProtected(target) || info.st_dev != folder.st_dev) return kAccessDenied;
  if (isMountedOver(target, folderName.chars)) return kAccessDenied;
  return 0;
}

// A FIFO or character device: written straight. Opening a FIFO waits for its reader.
int openDevice(OutputFile& output) {
  if (::faccessat(AT_FDCWD, output.target.chars, W_OK, AT_EACCESS) != 0) return failureOf(errno);
  int fd;
  do {
    fd = ::open(output.target.chars, O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && posix::retryAfter(errno));
  if (fd < 0) return failureOf(errno);
  output.handle = fd;
  output.straight = true;
  return 0;
}

// The folder is held open, so that the new file is named in the folder that was checked, and
// its entry can be made durable. A folder that may not be read can still be used.
int openFolder(const PathText& folder, OutputFile& output) {
  int fd = ::open(folder.chars, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(folder.chars, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failureOf(errno);
  output.folder = fd;
  return 0;
}

// "/proc/self/fd/N": the name through which an unnamed file is given a name.
void procNameOf(int fd, char (&name)[48]) {
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
}

// The short hidden name of a new file; short whatever the output's name is, so that it never
// makes a name fail that the file system accepts.
void temporaryNameFor(unsigned attempt, PathText& name) {
  std::snprintf(name.chars, kPathCapacity, ".superpose-%ld-%u.tmp", static_cast<long>(::getpid()),
                attempt);
}

// A new file without a name: a run killed before the commit leaves nothing behind. -1 (errno
// EOPNOTSUPP) where the system or the file system has no such files or cannot name them later.
int openUnnamed(int folder, mode_t mode) {
#ifdef O_TMPFILE
  int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    if (errno == EISDIR || errno == EINVAL) errno = EOPNOTSUPP;  // older systems say so
    return -1;
  }
  char procName[48];
  procNameOf(fd, procName);
  struct stat viaProc {};
  struct stat direct {};
  if (::stat(procName, &viaProc) != 0 || ::fstat(fd, &direct) != 0 ||
      viaProc.st_ino != direct.st_ino) {
    ::close(fd);
    errno = EOPNOTSUPP;
    return -1;
  }
  return fd;
#else
  (void)folder;
  (void)mode;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// A new file under a short hidden name of its own.
int openNamed(int folder, mode_t mode, PathText& name) {
  for (unsigned attempt = 0;; ++attempt) {
    temporaryNameFor(attempt, name);
    int fd = ::openat(folder, name.chars, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST && !posix::retryAfter(errno)) {
      name.chars[0] = '\0';
      return -1;
    }
  }
}

// The new file takes the owner, group and permission bits of the file it replaces, as far as
// the system allows: a user may give a file only his own groups, and only root another owner.
// A file that cannot keep both loses its set-user and set-group bits.
void takeOwnerAndMode(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
      mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
  }
  (void)::fchmod(fd, mode);
}

int openNewFile(const struct stat* replaced, OutputFile& output) {
  mode_t mode = replaced != nullptr ? kPrivateMode : kNewFileMode;
  int fd = openUnnamed(static_cast<int>(output.folder), mode);
  if (fd < 0 && errno == EOPNOTSUPP) {
    fd = openNamed(static_cast<int>(output.folder), mode, output.temporaryName);
  }
  if (fd < 0) return failureOf(errno);
  if (replaced != nullptr) takeOwnerAndMode(fd, *replaced);
  output.handle = fd;
  return 0;
}

// Gives the unnamed file its short hidden name in the folder.
int nameUnnamedFile(OutputFile& output) {
  char procName[48];
  procNameOf(static_cast<int>(output.handle), procName);
  for (unsigned attempt = 0;; ++attempt) {
    temporaryNameFor(attempt, output.temporaryName);
    if (::linkat(AT_FDCWD, procName, static_cast<int>(output.folder), output.temporaryName.chars,
                 AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (errno != EEXIST) {
      output.temporaryName.chars[0] = '\0';
      return failureOf(errno);
    }
  }
}

int syncWhole(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && posix::retryAfter(errno));
  return result == 0 ? 0 : failureOf(errno);
}

// Makes the folder's new entry durable. Folders that cannot be synced (some file systems, a
// folder opened without read access) are left to the system.
int syncFolder(int fd) {
  int failure = syncWhole(fd);
  if (failure == 0 || failure == kInterruptedByBreak) return 0;
  bool unsupported = errno == EINVAL || errno == EBADF || errno == EROFS || errno == EOPNOTSUPP;
  return unsupported ? 0 : failure;
}

void closeFolder(OutputFile& output) {
  if (output.folder != kNoFile) ::close(static_cast<int>(output.folder));
  output.folder = kNoFile;
}

}  // namespace

int createOutput(const char* name, OutputFile& output) {
  output = OutputFile{};
  if (int failure = resolveLinks(name, output.target); failure != 0) return failure;
  struct stat info {};
  bool exists = ::stat(output.target.chars, &info) == 0;
  if (!exists && errno != ENOENT) return failureOf(errno);
  if (exists && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) return openDevice(output);
  PathText folder;
  std::string_view base;
  posix::splitName(output.target.chars, folder, base);
  struct stat folderInfo {};
  if (int failure = checkFolder(folder, folderInfo); failure != 0) return failure;
  if (exists) {
    if (int failure = checkReplaceable(output.target.chars, info, folder, folderInfo);
        failure != 0) {
      return failure;
    }
  }
  if (base.empty()) return kInvalidName;
  int failure = openFolder(folder, output);
  if (failure == 0) failure = openNewFile(exists ? &info : nullptr, output);
  if (failure != 0) closeFolder(output);
  return failure;
}

void wroteToOutput(OutputFile& output, std::size_t count) {
  output.bytesWritten += count;
#ifdef __linux__
  // Every so many bytes, the disk starts writing what came before, so that the final sync
  // waits only for the rest: the smaller the step, the shorter that wait at the very end.
  constexpr std::uint64_t kWriteBackStep = 256 * 1024;
  constexpr std::uint64_t kPageSize = 4096;
  if (output.straight || output.bytesWritten - output.writingBackFrom < kWriteBackStep) return;
  // Whole pages only: the last one is still being filled, and a page being written back may
  // not be changed meanwhile.
  const std::uint64_t end = output.bytesWritten / kPageSize * kPageSize;
  ::sync_file_range(static_cast<int>(output.handle), static_cast<off_t>(output.writingBackFrom),
                    static_cast<off_t>(end - output.writingBackFrom), SYNC_FILE_RANGE_WRITE);
  output.writingBackFrom = end;
#endif
}

int commitOutput(OutputFile& output) {
  if (output.straight) {
    int failure = closeFile(output.handle);
    output = OutputFile{};
    return failure;
  }
  int failure = syncWhole(static_cast<int>(output.handle));
  if (failure == 0 && output.temporaryName.chars[0] == '\0') failure = nameUnnamedFile(output);
  // The last moment a break can still take back the new file.
  if (failure == 0 && breakRequested()) failure = kInterruptedByBreak;
  int closeFailure = closeFile(output.handle);
  output.handle = kNoFile;
  if (failure == 0) failure = closeFailure;
  int folder = static_cast<int>(output.folder);
  PathText folderName;
  std::string_view base;
  posix::splitName(output.target.chars, folderName, base);
  if (failure == 0 && ::renameat(folder, output.temporaryName.chars, folder, base.data()) != 0) {
    failure = failureOf(errno);
  }
  if (failure != 0 && output.temporaryName.chars[0] != '\0') {
    ::unlinkat(folder, output.temporaryName.chars, 0);
  }
  if (failure == 0) failure = syncFolder(folder);
  closeFolder(output);
  output = OutputFile{};
  return failure;
}

void discardOutput(OutputFile& output) {
  if (output.handle != kNoFile) ::close(static_cast<int>(output.handle));
  if (output.folder != kNoFile && output.temporaryName.chars[0] != '\0') {
    ::unlinkat(static_cast<int>(output.folder), output.temporaryName.chars, 0);
  }
  closeFolder(output);
  output = OutputFile{};
}

}  // namespace platform
