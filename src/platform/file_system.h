// The file system as the program needs it: open, create beside, read, write, replace, search.
// Every failure comes back as the program's failure code (2 missing file, 3 missing directory,
// 4 too many open files, 5 access refused, 101 short write or full disk, others their own).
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

// Checks that `finalName` could be created or replaced now (a missing directory gives 3; a
// directory of that name, an existing file that may not be written, or a directory where no
// file may be created give 5), then creates a new empty temporary file in the same directory.
// Its name goes to `temporaryName`. Nothing of an existing `finalName` is touched.
OpenResult createTemporaryBeside(const char* finalName, PathText& temporaryName);

IoResult readFile(FileHandle file, char* buffer, std::size_t capacity);
// Writes all bytes; fewer taken (a full disk) gives 101.
int writeFile(FileHandle file, const char* bytes, std::size_t count);
int closeFile(FileHandle file);
// Moves the read position of an open file to `offset` bytes from its start; 0 or a failure code.
int seekFile(FileHandle file, std::uint64_t offset);
// The size in bytes of an open regular file; nullopt for a pipe, a device or on failure.
std::optional<std::uint64_t> sizeOfOpenFile(FileHandle file);

// Makes the written temporary file durable, closes it and puts it in place of `finalName`
// in one step: before, the old file (if any) stays whole; after, the new one is there.
// On failure the temporary file is removed.
int commitTemporary(FileHandle file, const char* temporaryName, const char* finalName);
// Closes and removes a temporary file that is not to be kept. Never fails.
void discardTemporary(FileHandle file, const char* temporaryName);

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
