// A profile file open for reading records or for writing them. The output is written to a new
// file beside its name and put in place only when closed complete; a device is written straight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "failure/run_error.h"
#include "numbers/bounded_text.h"
#include "numbers/char_stream.h"
#include "numbers/real48.h"
#include "platform/file_system.h"
#include "profiles/record_line.h"
#include "profiles/record_scan.h"
#include "profiles/standard_name.h"

// The buffer of a file read or written. Within the processor's first-level cache, the text read
// in is still there when the pass takes it: with 64 KiB the runs took 1.02x to 1.08x the time.
inline constexpr std::size_t kFileBufferSize = 32 * 1024;
// The smallest read buffer an input gets when many share the memory.
inline constexpr std::size_t kSmallestReadBuffer = 4 * 1024;

enum class FileMode { closed, reading, writing };

// Failures of every operation below are recorded as the pending failure (see run_error.h);
// the caller checks it right after the call. A read, write or create that the break signal
// interrupts ends the run as the break does (stopForBreak).
class TextFile : public CharStream {
 public:
  FileMode mode = FileMode::closed;
  platform::FileHandle handle = platform::kNoFile;
  FileNameText name;
  platform::OutputFile output;  // writing only: where the records go until the close
  std::vector<char> buffer;     // allocated by the open, or by a read that finds it empty
  std::size_t filled = 0;       // writing: bytes waiting in the buffer
  // Reading: where the buffer's first byte lies in the file, and how many bytes it holds.
  std::uint64_t bufferOffset = 0;
  std::size_t bufferCount = 0;
  // Reading: the size of the next buffer read, which takes effect once the buffer is used up.
  std::size_t readBufferSize = kFileBufferSize;
  // Reading: the file was opened, then its handle given back (see openOnlyForEachRead); each
  // read opens it by name again, checks it is the same file, reads at the offset and closes it.
  bool openOnlyToRead = false;
  platform::FileIdentity identity;  // reading: the file that was opened

 protected:
  bool refill() override;
};

// Opens an existing file for reading. Failures: 2, 3, 4, 5 or the file system's own code.
void openForReading(TextFile& file, std::string_view name);
// Gives back the handle of a regular file open for reading, so that many inputs can be read
// under a low limit on open files: from now on each buffer read opens the file again (a file
// then missing or no longer the one first opened: failure 2). False, with nothing changed, for
// anything else (a pipe or a device cannot be opened again at an offset).
bool openOnlyForEachRead(TextFile& file);
// Prepares the output: checks the name could be written and replaced (3, 5), then creates the
// new file beside it (4, or the file system's code). An earlier file of the name stays as it is.
// A FIFO or character device of the name is opened to be written straight.
void openForWriting(TextFile& file, std::string_view name);

// The value of the next record; the rest of its line is dropped. 0 at the end of the file.
// A record that is not a number: failure 106. Not open for reading: failure 104.
// The zero records that make up most of a profile are taken here, the rest in general.
Real48 readRecordValueInGeneral(TextFile& file);

// Takes the next record when it is a zero record in the program's own form ("     0" or
// "    0.0" and CR LF) and no failure is pending; false, with nothing taken, otherwise.
inline bool takeZeroRecord(TextFile& file) {
  ScannedRecord record;
  if (pendingFailure() != 0 || !scanZeroRecord(file.bufferedBegin(), file.bufferedEnd(), record)) {
    return false;
  }
  file.takeUpTo(record.next);
  return true;
}

inline Real48 readRecordValue(TextFile& file) {
  return takeZeroRecord(file) ? Real48{} : readRecordValueInGeneral(file);
}

// Reading: the offset in the file of the next character not yet taken.
inline std::uint64_t readPosition(const TextFile& file) {
  if (file.bufferedBegin() == nullptr) return file.bufferOffset;  // nothing read since the start
  return file.bufferOffset + static_cast<std::uint64_t>(file.bufferedBegin() - file.buffer.data());
}
// Reading: goes on reading from `offset` bytes into the file. Failures: the file system's code.
void seekTextFile(TextFile& file, std::uint64_t offset);

// True when nothing is left or the next character is Ctrl-Z; consumes nothing.
// Not open for reading: failure 104 (and true).
bool atFileEnd(TextFile& file);

// The record text of a sum: width 6 and no decimals at time scales 1 and 6, otherwise width 7
// and one decimal. A sum that needs more characters is written whole.
NumberText formatRecordText(Real48 sum, std::int16_t timeScale);
// Appends the text and CR LF; a device gets each line at once. Failures: 105 not open for
// writing, 101 full disk.
void writeRecordLine(TextFile& file, std::string_view text);
// Writing: where the next record line can be put straight into the buffer, with room for the
// longest; nullptr when the buffer must be written out first, for a device (which gets each
// line at once) and when a failure is pending. commitRecordLine then takes what was put there.
inline char* recordLineRoom(TextFile& file) {
  if (pendingFailure() != 0 || file.mode != FileMode::writing || file.output.straight ||
      file.buffer.size() - file.filled < kLongestRecordLine) {
    return nullptr;
  }
  return file.buffer.data() + file.filled;
}
inline void commitRecordLine(TextFile& file, std::size_t length) {
  file.filled += length;
}

// Appends a whole record line, its CR LF included, as writeRecordLine does.
void writeCompleteRecordLine(TextFile& file, std::string_view line);
// Appends the text as it is, for a document written through the same safe output as a profile.
// Failures: 105 not open for writing, 101 full disk.
void writeText(TextFile& file, std::string_view text);
// Writing: writes what the buffer holds and puts the file in place of its name (101 and the
// file system's codes on failure; the new file is then gone). Reading: closes.
// Closed: failure 103.
void closeTextFile(TextFile& file);
// For the stop and the break: removes an output that is still being written. Never fails.
void discardTextFile(TextFile& file);
