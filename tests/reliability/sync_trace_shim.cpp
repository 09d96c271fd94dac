// Preloaded into the program by the durable-write tests: logs every data sync and rename, in
// order, to the file that SUPERPOSE_SYNC_LOG names, and fails the syncs with the error number
// that SUPERPOSE_SYNC_FAIL gives. One line a call: "<call> <path> [<new path>] ok|failed"; a
// request to start writing a range back: "sync_file_range <path> <offset> <length> ok|failed".
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr std::size_t kPathLength = 4096;

using SyncCall = int (*)(int);
using RenameCall = int (*)(const char*, const char*);
using RenameAtCall = int (*)(int, const char*, int, const char*);
using RenameAt2Call = int (*)(int, const char*, int, const char*, unsigned);
using SyncRangeCall = int (*)(int, off64_t, off64_t, unsigned int);

// The definition of `name` that the wrapper hides (the C library's).
template <typename Call>
Call nextDefinition(const char* name) {
  void* symbol = ::dlsym(RTLD_NEXT, name);
  Call call = nullptr;
  static_assert(sizeof call == sizeof symbol);
  std::memcpy(&call, &symbol, sizeof call);
  return call;
}

// A line under construction, cut at its capacity.
struct LogLine {
  char text[3 * kPathLength];
  std::size_t length = 0;

  void add(std::initializer_list<const char*> parts) {
    for (const char* part : parts) {
      std::size_t count = std::strlen(part);
      if (count > sizeof text - length) count = sizeof text - length;
      std::memcpy(text + length, part, count);
      length += count;
    }
  }
};

// Appends the line to the log, leaving errno as the traced call set it.
void writeToLog(LogLine& line) {
  const char* log = std::getenv("SUPERPOSE_SYNC_LOG");
  if (log == nullptr) return;
  int savedError = errno;
  line.add({"\n"});
  int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ssize_t written = ::write(fd, line.text, line.length);
    (void)written;
    ::close(fd);
  }
  errno = savedError;
}

// The path the descriptor is open on ("?" when the system does not tell).
void pathOfDescriptor(int fd, char (&path)[kPathLength]) {
  char link[64] = "/proc/self/fd/";
  char* end = link + std::strlen(link);
  *std::to_chars(end, link + sizeof link - 1, fd).ptr = '\0';
  ssize_t length = ::readlink(link, path, kPathLength - 1);
  if (length < 0) {
    path[0] = '?';
    length = 1;
  }
  path[length] = '\0';
}

// A name relative to a folder descriptor, as one path.
void pathAt(int folder, const char* name, char (&path)[kPathLength]) {
  if (folder == AT_FDCWD || name[0] == '/') {
    std::strncpy(path, name, kPathLength - 1);
    path[kPathLength - 1] = '\0';
    return;
  }
  pathOfDescriptor(folder, path);
  std::strncat(path, "/", kPathLength - 1 - std::strlen(path));
  std::strncat(path, name, kPathLength - 1 - std::strlen(path));
}

int traceSync(const char* call, int fd, SyncCall real) {
  char path[kPathLength];
  int savedError = errno;
  pathOfDescriptor(fd, path);
  errno = savedError;
  const char* failWith = std::getenv("SUPERPOSE_SYNC_FAIL");
  int result = -1;
  if (failWith != nullptr && std::atoi(failWith) > 0) {
    errno = std::atoi(failWith);
  } else {
    result = real(fd);
  }
  LogLine line;
  line.add({call, " ", path, result == 0 ? " ok" : " failed"});
  writeToLog(line);
  return result;
}

int traceRename(const char* call, const char* from, const char* to, int result) {
  LogLine line;
  line.add({call, " ", from, " ", to, result == 0 ? " ok" : " failed"});
  writeToLog(line);
  return result;
}

int traceRenameAt(const char* call, int fromFolder, const char* from, int toFolder, const char* to,
                  int result) {
  char fromPath[kPathLength];
  char toPath[kPathLength];
  int savedError = errno;
  pathAt(fromFolder, from, fromPath);
  pathAt(toFolder, to, toPath);
  errno = savedError;
  return traceRename(call, fromPath, toPath, result);
}

}  // namespace

extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
  static const SyncRangeCall real = nextDefinition<SyncRangeCall>("sync_file_range");
  int result = real(fd, offset, count, flags);
  int savedError = errno;
  char path[kPathLength];
  pathOfDescriptor(fd, path);
  char offsetText[24] = {};
  char countText[24] = {};
  std::to_chars(offsetText, offsetText + sizeof offsetText - 1, offset);
  std::to_chars(countText, countText + sizeof countText - 1, count);
  LogLine line;
  line.add(
      {"sync_file_range ", path, " ", offsetText, " ", countText, result == 0 ? " ok" : " failed"});
  errno = savedError;
  writeToLog(line);
  return result;
}

extern "C" int fsync(int fd) {
  static const SyncCall real = nextDefinition<SyncCall>("fsync");
  return traceSync("fsync", fd, real);
}

extern "C" int fdatasync(int fd) {
  static const SyncCall real = nextDefinition<SyncCall>("fdatasync");
  return traceSync("fdatasync", fd, real);
}

extern "C" int rename(const char* from, const char* to) {
  static const RenameCall real = nextDefinition<RenameCall>("rename");
  return traceRename("rename", from, to, real(from, to));
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static const RenameAtCall real = nextDefinition<RenameAtCall>("renameat");
  int result = real(fromFolder, from, toFolder, to);
  return traceRenameAt("renameat", fromFolder, from, toFolder, to, result);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags) {
  static const RenameAt2Call real = nextDefinition<RenameAt2Call>("renameat2");
  int result = real(fromFolder, from, toFolder, to, flags);
  return traceRenameAt("renameat2", fromFolder, from, toFolder, to, result);
}
