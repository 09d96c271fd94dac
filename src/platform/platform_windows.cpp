// Every operating-system call of the program on Windows: profile files, the directory search,
// standard input and output, and the break signal, through the Win32 API. Names are UTF-8 in
// the program and UTF-16 at the API; system errors become the program's codes.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/break_signal.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace platform {
namespace {

// Raised by the console control handler, read by the run.
volatile std::sig_atomic_t gBreakRequested = 0;
// The thread that installed the break handling: the one whose waiting reads a break cancels.
HANDLE gMainThread = nullptr;

constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;
constexpr int kDeviceError = 150;  // plus the device error number 0 to 12
constexpr int kDriveNotReady = kDeviceError + 2;
// A system error numbered 255 or above has no code of its own (255 is the break's status): it
// stops the run as a general failure.
constexpr int kGeneralFailure = kDeviceError + 12;

// The step of every wait for the break: a pipe with nothing to read is looked at again, the
// handler tries again to cancel a console read that has not started yet, and a console read
// that returned empty waits for the handler to raise the flag; the last two give up after
// kCancelAttempts steps.
constexpr int kCancelAttempts = 50;
constexpr DWORD kBreakPollMilliseconds = 10;
// After a close event the system ends the process when the handler returns: the handler
// waits so that the run can take its exit steps first.
constexpr DWORD kCloseGraceMilliseconds = 3000;

// The program's code for a system error; what has no code of its own passes on its number.
int failureCode(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kDiskFull;
    case ERROR_DIRECTORY:  // a part of the path is a file
      return kPathNotFound;
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_DEVICE_NOT_CONNECTED:
      return kDriveNotReady;
    default:
      break;
  }
  // Windows numbers the DOS device errors 0 to 12 from ERROR_WRITE_PROTECT on.
  if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE) {
    return kDeviceError + static_cast<int>(error - ERROR_WRITE_PROTECT);
  }
  if (error > 0 && error < 255) return static_cast<int>(error);
  return kGeneralFailure;
}

int lastFailure() {
  return failureCode(GetLastError());
}

HANDLE toHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

FileHandle toFileHandle(HANDLE handle) {
  return reinterpret_cast<FileHandle>(handle);
}

DWORD chunkSize(std::size_t count) {
  constexpr std::size_t kMaxChunk = 1u << 30;
  return static_cast<DWORD>(count < kMaxChunk ? count : kMaxChunk);
}

struct WideName {
  wchar_t chars[kPathCapacity] = {};
};

// False for a name that is not valid UTF-8 or too long; the caller reports an invalid name.
bool toWide(std::string_view name, WideName& wide) {
  if (name.size() >= kPathCapacity) return false;
  if (name.empty()) return true;
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                   static_cast<int>(name.size()), wide.chars, kPathCapacity - 1);
  if (length <= 0) return false;
  wide.chars[length] = L'\0';
  return true;
}

// Appends the UTF-8 form of `wide` to `path`; false when it does not fit.
bool appendUtf8(const wchar_t* wide, PathText& path) {
  std::size_t used = std::strlen(path.chars);
  int room = static_cast<int>(kPathCapacity - 1 - used);
  int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, path.chars + used,
                                   room + 1, nullptr, nullptr);
  return length > 0;
}

bool copyPath(std::string_view text, PathText& path) {
  if (text.size() >= kPathCapacity) return false;
  std::memcpy(path.chars, text.data(), text.size());
  path.chars[text.size()] = '\0';
  return true;
}

// The length of the folder part of a name, separator included: after the last '/' or '\',
// or after a drive letter's colon.
std::size_t folderLength(std::string_view name) {
  std::size_t separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) return separator + 1;
  return name.size() >= 2 && name[1] == ':' ? 2 : 0;
}

bool isDirectory(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder must exist and be a folder; a missing one, or a file in its place, gives 3.
int checkFolder(std::string_view name) {
  std::size_t length = folderLength(name);
  if (length == 0) return 0;
  WideName folder;
  if (!toWide(name.substr(0, length), folder)) return failureCode(ERROR_INVALID_NAME);
  DWORD attributes = GetFileAttributesW(folder.chars);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    bool missing =
        error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY;
    return missing ? kPathNotFound : failureCode(error);
  }
  return isDirectory(attributes) ? 0 : kPathNotFound;
}

// The checks before a create: could `finalName` be written or replaced now? Its folder must
// exist; an existing final file must be neither a directory, read-only, refused by its access
// rights nor held open by another program without leave to write.
int checkCanReplace(std::string_view finalName) {
  if (int failure = checkFolder(finalName); failure != 0) return failure;
  WideName wide;
  if (!toWide(finalName, wide)) return failureCode(ERROR_INVALID_NAME);
  DWORD attributes = GetFileAttributesW(wide.chars);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : failureCode(error);
  }
  if (isDirectory(attributes) || (attributes & FILE_ATTRIBUTE_READONLY) != 0) return kAccessDenied;
  HANDLE probe =
      CreateFileW(wide.chars, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return lastFailure();
  CloseHandle(probe);
  return 0;
}

// Writes "<folder>.<base>.<pid>.<attempt>.tmp" into `path`; false when it does not fit.
bool temporaryNameFor(std::string_view finalName, unsigned attempt, PathText& path) {
  std::size_t folder = folderLength(finalName);
  char suffix[48];
  int length = std::snprintf(suffix, sizeof suffix, ".%lu.%u.tmp",
                             static_cast<unsigned long>(GetCurrentProcessId()), attempt);
  if (length < 0 || finalName.size() + 1 + static_cast<std::size_t>(length) >= kPathCapacity) {
    return false;
  }
  char* out = path.chars;
  std::memcpy(out, finalName.data(), folder);
  out += folder;
  *out++ = '.';
  std::memcpy(out, finalName.data() + folder, finalName.size() - folder);
  out += finalName.size() - folder;
  std::memcpy(out, suffix, static_cast<std::size_t>(length) + 1);
  return true;
}

std::optional<FileIdentity> identityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  std::uint64_t index =
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return FileIdentity{info.dwVolumeSerialNumber, index};
}

bool sameIgnoringCase(const wchar_t* a, const wchar_t* b) {
  return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// The on-disk spelling of the regular file `base` in the searched folder: an exact match if
// there is one, else the first in order of the names. Only names equal to `base` but for case
// count: the search also takes wildcards and matches short (8.3) names.
bool findSpelling(const WideName& pattern, const WideName& base, WideName& spelling) {
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW(pattern.chars, &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    if (isDirectory(entry.dwFileAttributes) || !sameIgnoringCase(entry.cFileName, base.chars)) {
      continue;
    }
    if (!found || std::wcscmp(entry.cFileName, spelling.chars) < 0) {
      std::wcsncpy(spelling.chars, entry.cFileName, kPathCapacity - 1);
      found = true;
    }
    if (std::wcscmp(entry.cFileName, base.chars) == 0) break;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return found;
}

// ---- console and break ----

HANDLE standardInput() {
  return GetStdHandle(STD_INPUT_HANDLE);
}

HANDLE standardOutput() {
  return GetStdHandle(STD_OUTPUT_HANDLE);
}

// Waits until standard input has bytes or has ended, or the break arrives; false after a break.
// A read that waits on a pipe cannot be cancelled everywhere (wine), so a pipe is watched
// instead; a console read is ended by the break itself or by the handler's cancel.
bool waitForInputOrBreak(HANDLE input) {
  if (GetFileType(input) != FILE_TYPE_PIPE) return gBreakRequested == 0;
  while (gBreakRequested == 0) {
    DWORD available = 0;
    if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) || available > 0) {
      return true;  // bytes to read, or an ended pipe that the read reports
    }
    Sleep(kBreakPollMilliseconds);
  }
  return false;
}

// The handler runs on a thread of its own, so a read that returned empty because of a break
// may be seen before the flag is up: give the handler a moment.
void awaitBreakFlag() {
  for (int attempt = 0; attempt < kCancelAttempts && gBreakRequested == 0; ++attempt) {
    Sleep(kBreakPollMilliseconds);
  }
}

// Makes a console read or write of the main thread return. The main thread checks the flag
// before it starts one, but may be about to: nothing to cancel yet means try again shortly.
void cancelMainThreadIo() {
  if (gMainThread == nullptr) return;
  for (int attempt = 0; attempt < kCancelAttempts; ++attempt) {
    if (CancelSynchronousIo(gMainThread)) return;
    if (GetLastError() != ERROR_NOT_FOUND) return;
    Sleep(kBreakPollMilliseconds);
  }
}

BOOL WINAPI onConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  gBreakRequested = 1;
  cancelMainThreadIo();
  if (event == CTRL_CLOSE_EVENT) Sleep(kCloseGraceMilliseconds);
  return TRUE;
}

// Writes all bytes to standard output; with `stopAtBreak`, a write that the break cancelled
// ends it early with 0.
int writeAllToOutput(const char* bytes, std::size_t count, bool stopAtBreak) {
  HANDLE output = standardOutput();
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(output, bytes, chunkSize(count), &written, nullptr)) {
      DWORD error = GetLastError();
      if (stopAtBreak && error == ERROR_OPERATION_ABORTED && gBreakRequested != 0) return 0;
      return failureCode(error);
    }
    if (written == 0) return kDiskFull;
    bytes += written;
    count -= written;
  }
  return 0;
}

}  // namespace

// ---- files ----

OpenResult openFileForReading(const char* name) {
  WideName wide;
  if (!toWide(name, wide)) return {kNoFile, failureCode(ERROR_INVALID_NAME)};
  HANDLE file = CreateFileW(wide.chars, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {kNoFile, lastFailure()};
  return {toFileHandle(file), 0};
}

OpenResult createTemporaryBeside(const char* finalName, PathText& temporaryName) {
  temporaryName.chars[0] = '\0';
  if (int failure = checkCanReplace(finalName); failure != 0) return {kNoFile, failure};
  for (unsigned attempt = 0;; ++attempt) {
    WideName wide;
    if (!temporaryNameFor(finalName, attempt, temporaryName) ||
        !toWide(temporaryName.chars, wide)) {
      temporaryName.chars[0] = '\0';
      return {kNoFile, failureCode(ERROR_FILENAME_EXCED_RANGE)};
    }
    HANDLE file = CreateFileW(wide.chars, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return {toFileHandle(file), 0};
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      temporaryName.chars[0] = '\0';
      return {kNoFile, failureCode(error)};
    }
  }
}

IoResult readFile(FileHandle file, char* buffer, std::size_t capacity) {
  DWORD count = 0;
  // A break cancels console reads only; a file read it happens to meet is made again.
  while (!ReadFile(toHandle(file), buffer, chunkSize(capacity), &count, nullptr)) {
    DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return {0, 0};
    if (error != ERROR_OPERATION_ABORTED) return {0, failureCode(error)};
  }
  return {count, 0};
}

int seekFile(FileHandle file, std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(toHandle(file), position, nullptr, FILE_BEGIN)) {
    return failureCode(GetLastError());
  }
  return 0;
}

std::optional<std::uint64_t> sizeOfOpenFile(FileHandle file) {
  LARGE_INTEGER size;
  if (GetFileType(toHandle(file)) != FILE_TYPE_DISK || !GetFileSizeEx(toHandle(file), &size)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

int writeFile(FileHandle file, const char* bytes, std::size_t count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(toHandle(file), bytes, chunkSize(count), &written, nullptr)) {
      DWORD error = GetLastError();
      if (error == ERROR_OPERATION_ABORTED) continue;
      return failureCode(error);
    }
    if (written == 0) return kDiskFull;
    bytes += written;
    count -= written;
  }
  return 0;
}

int closeFile(FileHandle file) {
  return CloseHandle(toHandle(file)) ? 0 : lastFailure();
}

int commitTemporary(FileHandle file, const char* temporaryName, const char* finalName) {
  int failure = FlushFileBuffers(toHandle(file)) ? 0 : lastFailure();
  int closeFailure = closeFile(file);
  if (failure == 0) failure = closeFailure;
  WideName temporary;
  WideName final;
  if (failure == 0 && !(toWide(temporaryName, temporary) && toWide(finalName, final))) {
    failure = failureCode(ERROR_INVALID_NAME);
  }
  if (failure == 0 && !MoveFileExW(temporary.chars, final.chars,
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure = lastFailure();
  }
  if (failure != 0 && toWide(temporaryName, temporary)) DeleteFileW(temporary.chars);
  return failure;
}

void discardTemporary(FileHandle file, const char* temporaryName) {
  if (file != kNoFile) CloseHandle(toHandle(file));
  WideName wide;
  if (temporaryName[0] != '\0' && toWide(temporaryName, wide)) DeleteFileW(wide.chars);
}

std::optional<PathText> findRegularFileIgnoringCase(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  std::size_t folder = folderLength(name);
  std::string_view base = name.substr(folder);
  WideName pattern;
  WideName wideBase;
  if (base.empty() || !toWide(name, pattern) || !toWide(base, wideBase)) {
    return std::nullopt;
  }
  WideName spelling;
  PathText found;
  if (!findSpelling(pattern, wideBase, spelling) || !copyPath(name.substr(0, folder), found) ||
      !appendUtf8(spelling.chars, found)) {
    return std::nullopt;
  }
  return found;
}

std::optional<FileIdentity> identityOfOpenFile(FileHandle file) {
  return identityOfHandle(toHandle(file));
}

std::optional<FileIdentity> identityOfName(const char* name) {
  WideName wide;
  if (!toWide(name, wide)) return std::nullopt;
  HANDLE file = CreateFileW(wide.chars, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> identity = identityOfHandle(file);
  CloseHandle(file);
  return identity;
}

// ---- console ----

void setUpConsole() {
  // Text mode would turn each "\r\n" the program writes into "\r\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

bool standardOutputIsTerminal() {
  return GetFileType(standardOutput()) == FILE_TYPE_CHAR;
}

bool standardErrorIsTerminal() {
  return GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR;
}

IoResult readStandardInput(char* buffer, std::size_t capacity) {
  HANDLE input = standardInput();
  if (!waitForInputOrBreak(input)) return {0, 0};
  DWORD count = 0;
  if (ReadFile(input, buffer, chunkSize(capacity), &count, nullptr)) {
    // An empty read from a console is its end of input, or a break on its way to the handler.
    if (count == 0 && GetFileType(input) == FILE_TYPE_CHAR) awaitBreakFlag();
    return {count, 0};
  }
  DWORD error = GetLastError();
  if (error == ERROR_OPERATION_ABORTED) awaitBreakFlag();
  if (gBreakRequested != 0 || error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
    return {0, 0};
  }
  return {0, failureCode(error)};
}

int writeStandardOutput(const char* bytes, std::size_t count) {
  return writeAllToOutput(bytes, count, true);
}

void writeStandardOutputUnbuffered(const char* bytes, std::size_t count) {
  writeAllToOutput(bytes, count, false);
}

// ---- break signal ----

void installBreakHandling() {
  gBreakRequested = 0;
  if (gMainThread != nullptr) CloseHandle(gMainThread);
  gMainThread = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &gMainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  // A parent may have started the program with Ctrl-C ignored: the break is to work anyway.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void removeBreakHandling() {
  SetConsoleCtrlHandler(onConsoleControl, FALSE);
}

bool breakRequested() {
  return gBreakRequested != 0;
}

}  // namespace platform
