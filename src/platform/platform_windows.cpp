// Every operating-system call of the program on Windows: profile files and the output (devices
// such as NUL written straight), the directory search, standard input and output (a console in
// UTF-16), and the break signal, through the Win32 API. Names are UTF-8 in the program and
// UTF-16 at the API; system errors become the program's codes.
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
#include "platform/windows_support.h"

namespace platform {
namespace {

using windows::failureCode;

// Raised by the console control handler, read by the run.
volatile std::sig_atomic_t gBreakRequested = 0;
// The thread that installed the break handling: the one whose waiting reads a break cancels.
HANDLE gMainThread = nullptr;

constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;
constexpr int kDeviceError = 150;  // plus the device error number 0 to 12
constexpr int kDriveNotReady = kDeviceError + 2;
constexpr int kGeneralFailure = kDeviceError + 12;
constexpr int kNotEnoughMemory = 8;
constexpr int kFileExists = 80;
constexpr int kInvalidName = 123;
constexpr DWORD kFirstProgramCode = 100;  // from here on the numbers are the program's own

// The step of every wait for the break: a pipe with nothing to read is looked at again, the
// handler tries again to cancel a console read that has not started yet, and a console read
// that returned empty waits for the handler to raise the flag; the last two give up after
// kCancelAttempts steps.
constexpr int kCancelAttempts = 50;
constexpr DWORD kBreakPollMilliseconds = 10;
// After a close event the system ends the process when the handler returns: the handler
// waits so that the run can take its exit steps first.
constexpr DWORD kCloseGraceMilliseconds = 3000;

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
// A name that is not UTF-8 comes from the world of the console's code page (typed into a pipe
// by a program of that world, or given as an argument): it is read in that code page, or in
// the system's ANSI code page when there is no console.
bool toWide(std::string_view name, WideName& wide) {
  if (name.size() >= kPathCapacity) return false;
  if (name.empty()) return true;
  int size = static_cast<int>(name.size());
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, wide.chars,
                                   kPathCapacity - 1);
  UINT codePage = GetConsoleCP() != 0 ? GetConsoleCP() : GetACP();
  if (length <= 0 && codePage != CP_UTF8) {
    length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(), size, wide.chars,
                                 kPathCapacity - 1);
  }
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
// rights, held open by another program without leave to write, nor have other hard links
// (they would keep the old content: the program does not choose for them).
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
  BY_HANDLE_FILE_INFORMATION info{};
  bool linked = GetFileInformationByHandle(probe, &info) && info.nNumberOfLinks > 1;
  CloseHandle(probe);
  return linked ? kAccessDenied : 0;
}

// The device that a name such as "NUL", "con.txt" or "COM1" stands for, as "\\.\NUL" and
// the like; false for any other name. The part before the first dot counts, trailing blanks
// left out, letter case ignored.
bool deviceNameOf(std::string_view name, PathText& device) {
  std::string_view base = name.substr(folderLength(name));
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  char upper[8] = {};
  if (base.size() < 3 || base.size() > 4) return false;
  for (std::size_t i = 0; i < base.size(); ++i) {
    char c = base[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::string_view text(upper, base.size());
  bool plain = text == "CON" || text == "PRN" || text == "AUX" || text == "NUL";
  bool numbered = text.size() == 4 && (text.substr(0, 3) == "COM" || text.substr(0, 3) == "LPT") &&
                  text[3] >= '1' && text[3] <= '9';
  if (!plain && !numbered) return false;
  std::snprintf(device.chars, kPathCapacity, "\\\\.\\%.*s", static_cast<int>(text.size()),
                text.data());
  return true;
}

// A device is written straight, without a new file beside it.
int openDevice(const PathText& device, OutputFile& output) {
  WideName wide;
  if (!toWide(device.chars, wide)) return failureCode(ERROR_INVALID_NAME);
  HANDLE file = CreateFileW(wide.chars, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastFailure();
  output.handle = toFileHandle(file);
  output.straight = true;
  return 0;
}

// Writes "<folder>.superpose-<pid>-<attempt>.tmp" into `path`: short whatever the final name
// is, so that it never makes a name fail that the file system takes. False when it does not fit.
bool temporaryNameFor(std::string_view finalName, unsigned attempt, PathText& path) {
  std::size_t folder = folderLength(finalName);
  char base[48];
  int length = std::snprintf(base, sizeof base, ".superpose-%lu-%u.tmp",
                             static_cast<unsigned long>(GetCurrentProcessId()), attempt);
  if (length < 0 || folder + static_cast<std::size_t>(length) >= kPathCapacity) return false;
  std::memcpy(path.chars, finalName.data(), folder);
  std::memcpy(path.chars + folder, base, static_cast<std::size_t>(length) + 1);
  return true;
}

bool exists(const WideName& name) {
  return GetFileAttributesW(name.chars) != INVALID_FILE_ATTRIBUTES;
}

// Puts the new file in place of the final name. An existing file is replaced so that it keeps
// its attributes and access rights; a new name is simply given.
bool putInPlace(const WideName& temporary, const WideName& final) {
  if (exists(final) && ReplaceFileW(final.chars, temporary.chars, nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    return true;
  }
  return MoveFileExW(temporary.chars, final.chars,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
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
    // Directories, and hidden and system files, are no profiles.
    constexpr DWORD kNoProfile =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if ((entry.dwFileAttributes & kNoProfile) != 0 ||
        !sameIgnoringCase(entry.cFileName, base.chars)) {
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

// The position of an open disk file; nullopt for a pipe or device, which have none.
std::optional<std::uint64_t> positionOf(HANDLE file) {
  if (GetFileType(file) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(file, zero, &position, FILE_CURRENT)) return std::nullopt;
  return static_cast<std::uint64_t>(position.QuadPart);
}

void moveTo(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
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
bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// A console is written in UTF-16, so that every name shows as typed, whatever its code page.
int writeToConsole(HANDLE console, const char* bytes, std::size_t count, bool stopAtBreak) {
  constexpr std::size_t kChunk = 4096;
  wchar_t wide[kChunk];
  while (count > 0) {
    std::size_t take = count < kChunk ? count : kChunk;
    // Never cut a UTF-8 sequence: back up to the start of the last one when it does not fit.
    while (take < count && take > 0 && (static_cast<unsigned char>(bytes[take]) & 0xC0) == 0x80) {
      --take;
    }
    if (take == 0) take = count < kChunk ? count : kChunk;
    int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(take), wide, kChunk);
    DWORD written = 0;
    if (length > 0 &&
        !WriteConsoleW(console, wide, static_cast<DWORD>(length), &written, nullptr)) {
      DWORD error = GetLastError();
      if (stopAtBreak && error == ERROR_OPERATION_ABORTED && gBreakRequested != 0) return 0;
      return failureCode(error);
    }
    bytes += take;
    count -= take;
  }
  return 0;
}

int writeAllToOutput(const char* bytes, std::size_t count, bool stopAtBreak) {
  HANDLE output = standardOutput();
  if (isConsole(output)) return writeToConsole(output, bytes, count, stopAtBreak);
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

namespace windows {

// No system number may read as one of the program's own codes. The table is in README.md.
int failureCode(unsigned long error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_CURRENT_DIRECTORY:
      return kAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return kDiskFull;
    case ERROR_DIRECTORY:  // a part of the path is a file
    case ERROR_BAD_PATHNAME:
    case ERROR_CANT_RESOLVE_FILENAME:
      return kPathNotFound;
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_DEVICE_NOT_CONNECTED:
      return kDriveNotReady;
    case ERROR_OUTOFMEMORY:
      return kNotEnoughMemory;
    case ERROR_ALREADY_EXISTS:
      return kFileExists;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_NO_UNICODE_TRANSLATION:
      return kInvalidName;
    default:
      break;
  }
  // Windows numbers the DOS device errors 0 to 12 from ERROR_WRITE_PROTECT on.
  if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE) {
    return kDeviceError + static_cast<int>(error - ERROR_WRITE_PROTECT);
  }
  if (error > 0 && error < kFirstProgramCode) return static_cast<int>(error);
  return kGeneralFailure;
}

}  // namespace windows

// ---- files ----

OpenResult openFileForReading(const char* name) {
  WideName wide;
  if (!toWide(name, wide)) return {kNoFile, failureCode(ERROR_INVALID_NAME)};
  HANDLE file = CreateFileW(wide.chars, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {kNoFile, lastFailure()};
  return {toFileHandle(file), 0};
}

int createOutput(const char* name, OutputFile& output) {
  output = OutputFile{};
  if (!copyPath(name, output.target)) return failureCode(ERROR_FILENAME_EXCED_RANGE);
  PathText device;
  if (deviceNameOf(name, device)) return openDevice(device, output);
  if (int failure = checkCanReplace(name); failure != 0) return failure;
  for (unsigned attempt = 0;; ++attempt) {
    WideName wide;
    if (!temporaryNameFor(name, attempt, output.temporaryName) ||
        !toWide(output.temporaryName.chars, wide)) {
      output = OutputFile{};
      return failureCode(ERROR_FILENAME_EXCED_RANGE);
    }
    HANDLE file = CreateFileW(wide.chars, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      output.handle = toFileHandle(file);
      return 0;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      output = OutputFile{};
      return failureCode(error);
    }
  }
}

IoResult readFile(FileHandle file, char* buffer, std::size_t capacity) {
  DWORD count = 0;
  std::optional<std::uint64_t> before = positionOf(toHandle(file));
  while (!ReadFile(toHandle(file), buffer, chunkSize(capacity), &count, nullptr)) {
    DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return {0, 0};
    if (error != ERROR_OPERATION_ABORTED) return {0, failureCode(error)};
    if (gBreakRequested != 0) return {0, kInterruptedByBreak};
    // Cancelled for another reason: read again from where the read started.
    if (before) moveTo(toHandle(file), *before);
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

std::size_t inputFilesHeldOpenAtMost() {
  return static_cast<std::size_t>(-1);  // file handles have no per-process limit worth a bound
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
    if (gBreakRequested != 0) return kInterruptedByBreak;
    std::optional<std::uint64_t> before = positionOf(toHandle(file));
    DWORD written = 0;
    if (!WriteFile(toHandle(file), bytes, chunkSize(count), &written, nullptr)) {
      DWORD error = GetLastError();
      if (error != ERROR_OPERATION_ABORTED) return failureCode(error);
      // A break's cancel ends the write: the run ends as the break. Cancelled for another
      // reason, the write may have taken part of the bytes: go on from where the file is now,
      // so that no byte is written twice or left out.
      if (gBreakRequested != 0) return kInterruptedByBreak;
      std::optional<std::uint64_t> after = positionOf(toHandle(file));
      written = before && after && *after >= *before ? static_cast<DWORD>(*after - *before) : 0;
    } else if (written == 0) {
      return kDiskFull;
    }
    bytes += written;
    count -= written;
  }
  return 0;
}

int closeFile(FileHandle file) {
  return CloseHandle(toHandle(file)) ? 0 : lastFailure();
}

void wroteToOutput(OutputFile& output, std::size_t count) {
  // The system writes the file back on its own; the commit's flush waits for what is left.
  output.bytesWritten += count;
}

int commitOutput(OutputFile& output) {
  if (output.straight) {
    int failure = closeFile(output.handle);
    output = OutputFile{};
    return failure;
  }
  int failure = FlushFileBuffers(toHandle(output.handle)) ? 0 : lastFailure();
  int closeFailure = closeFile(output.handle);
  output.handle = kNoFile;
  if (failure == 0) failure = closeFailure;
  // The last moment a break can still take back the new file.
  if (failure == 0 && gBreakRequested != 0) failure = kInterruptedByBreak;
  WideName temporary;
  WideName final;
  if (failure == 0 &&
      !(toWide(output.temporaryName.chars, temporary) && toWide(output.target.chars, final))) {
    failure = failureCode(ERROR_INVALID_NAME);
  }
  if (failure == 0 && !putInPlace(temporary, final)) failure = lastFailure();
  if (failure != 0 && toWide(output.temporaryName.chars, temporary)) DeleteFileW(temporary.chars);
  output = OutputFile{};
  return failure;
}

void discardOutput(OutputFile& output) {
  if (output.handle != kNoFile) CloseHandle(toHandle(output.handle));
  WideName wide;
  if (!output.straight && output.temporaryName.chars[0] != '\0' &&
      toWide(output.temporaryName.chars, wide)) {
    DeleteFileW(wide.chars);
  }
  output = OutputFile{};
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

namespace {

// Reads a console in UTF-16 and hands on UTF-8: what is typed arrives whole, whatever the
// console's code page. False with the error when the read failed.
bool readConsole(HANDLE input, char* buffer, std::size_t capacity, DWORD& count) {
  constexpr std::size_t kChunk = 1024;
  wchar_t wide[kChunk + 1];
  std::size_t room = capacity / 3 < kChunk ? capacity / 3 : kChunk;  // 3 bytes a unit at most
  if (room == 0) room = 1;
  DWORD units = 0;
  if (!ReadConsoleW(input, wide, static_cast<DWORD>(room), &units, nullptr)) return false;
  // A character of two units is never cut in two.
  if (units > 0 && IS_HIGH_SURROGATE(wide[units - 1])) {
    DWORD more = 0;
    if (ReadConsoleW(input, wide + units, 1, &more, nullptr)) units += more;
  }
  int length = units == 0 ? 0
                          : WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(units), buffer,
                                                static_cast<int>(capacity), nullptr, nullptr);
  count = length > 0 ? static_cast<DWORD>(length) : 0;
  return true;
}

}  // namespace

IoResult readStandardInput(char* buffer, std::size_t capacity) {
  HANDLE input = standardInput();
  if (!waitForInputOrBreak(input)) return {0, 0};
  DWORD count = 0;
  bool read = isConsole(input) ? readConsole(input, buffer, capacity, count)
                               : ReadFile(input, buffer, chunkSize(capacity), &count, nullptr);
  if (read) {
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
