// The file system as the program needs it: open, create beside, read, write, replace, search.
// Every failure comes back as the program's failure code (2 missing file, 3 missing directory,
// 4 too many open files, 5 access refused, 101 short write or full disk; README.md lists all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Room for a file name as handed to the file system: the typed name, ".txt" and a suffix.
inline constexpr std::size_t kPathCapacity = 512;
struct PathText {
  char chars[kPathCapacity] = {};  // NUL-terminated
};

struct OpenResult {
  FileHandle handle = kNoFile;
  int failure = 0;  // 0 on success
};

struct IoResult {
  std::size_t count = 0;  // bytes read; 0 at the end of the file
  int failure = 0;
};

// Opens an existing file for reading only, positioned at its first byte.
OpenResult openFileForReading(const char* name);

// The failure of a read, write or open that the break signal interrupted: the run is to end as
// the break does (exit status 255, no report), never as a failure.
inline constexpr int kInterruptedByBreak = 255;

// Reads up to `capacity` bytes; count 0 at the end. A break during the wait: kInterruptedByBreak.
IoResult readFile(FileHandle file, char* buffer, std::size_t capacity);
// Writes all bytes; fewer taken (a full disk) gives 101; the break signal, before or during a
// write, gives kInterruptedByBreak.
int writeFile(FileHandle file, const char* bytes, std::size_t count);
int closeFile(FileHandle file);
// Moves the read position of an open file to `offset` bytes from its start; 0 or a failure code.
int seekFile(FileHandle file, std::uint64_t offset);
// How many input files may stay open at once under the limit on open files, leaving room for
// what the program opens besides (the standard streams, the output and its folder, an input
// opened again for one read). Without a limit: the largest size_t.
std::size_t inputFilesHeldOpenAtMost();
// The size in bytes of an open regular file; nullopt for a pipe, a device or on failure.
std::optional<std::uint64_t> sizeOfOpenFile(FileHandle file);

// The output profile on its way to its name. A new file is written beside the file it replaces
// (on Linux without any name until the commit, elsewhere under a short hidden name) and put in
// its place when complete; a FIFO or character device (on Windows also a device name such as
// NUL or CON) is written straight, without a new file.
struct OutputFile {
  FileHandle handle = kNoFile;
  bool straight = false;  // a device: each line goes to it at once, nothing is put in place
  PathText target;        // the file that takes the new content: the name, or its link's target
  // The new file's short hidden name until the commit (POSIX: within `folder`); empty while it
  // has none.
  PathText temporaryName;
  FileHandle folder = kNoFile;        // POSIX: the target's folder, held open until the commit
  std::uint64_t bytesWritten = 0;     // to the new file so far
  std::uint64_t writingBackFrom = 0;  // the bytes before this are being written to the device
};

// Opens the output for `name`. First every check that the final replacement could fail
// (a missing folder gives 3; a folder of that name, a file that may not be written or replaced,
// one with other hard links, or a folder where no file may be created give 5), then the new
// file is created. An existing file of the name is not touched. Failure: its code, with
// nothing left open; kInterruptedByBreak when the break signal came while a device was opened.
int createOutput(const char* name, OutputFile& output);
// Makes the new file durable, gives it the name of the file it replaces in one step, and makes
// that durable too (before, the old file stays whole; after, the new one is there). A device is
// only closed. On failure nothing new stays behind. The break signal before the last step
// discards the new file and gives kInterruptedByBreak.
int commitOutput(OutputFile& output);

// Counts `count` more bytes written to the new file and, every megabyte or so, asks the system
// to start writing them to the device already, so that the sync of the commit finds little left
// to wait for. Only a hint: it changes nothing that can be seen and never fails.
void wroteToOutput(OutputFile& output, std::size_t count);
// Closes and removes a new file that is not to be kept; closes a device. Never fails.
void discardOutput(OutputFile& output);

// Looks in the current directory for a regular file of this name, ignoring letter case.
// An exact match is preferred. Returns the name as it stands on disk.
std::optional<PathText> findRegularFileIgnoringCase(std::string_view name);

// What tells two names apart from two files: the same device and file number is one file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOfOpenFile(FileHandle file);
std::optional<FileIdentity> identityOfName(const char* name);  // nullopt when nothing is there

}  // namespace platform
