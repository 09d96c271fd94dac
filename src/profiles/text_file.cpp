// Reads and writes profile files: one number per line, CR LF, CR or LF ends a line, Ctrl-Z ends
// the file. The output goes to a new file beside its name until it is closed complete.
#include "profiles/text_file.h"

#include <cstring>

#include "failure/run_error.h"
#include "numbers/number_format.h"
#include "numbers/number_read.h"
#include "platform/file_system.h"
#include "profiles/record_line.h"
#include "profiles/record_scan.h"

namespace {

// A stream with nothing buffered; its position is what a freshly bound file starts from.
class EmptyStream : public CharStream {
 protected:
  bool refill() override { return false; }
};

// Forgets the file's read position and buffered characters (the base's own assignment does it,
// so nothing read from an earlier file of this TextFile can come back).
void forgetBufferedText(TextFile& file) {
  static_cast<CharStream&>(file) = EmptyStream();
  file.filled = 0;
  file.bufferOffset = 0;
  file.bufferCount = 0;
}

// Releases whatever the file still holds open, without any failure.
void release(TextFile& file) {
  if (file.mode == FileMode::reading && file.handle != platform::kNoFile) {
    platform::closeFile(file.handle);
  }
  if (file.mode == FileMode::writing) platform::discardOutput(file.output);
  file.mode = FileMode::closed;
  file.handle = platform::kNoFile;
  file.openOnlyToRead = false;
  forgetBufferedText(file);
}

// Binds a name to the file, which is then closed with an empty buffer. The name ends at a NUL.
void bindName(TextFile& file, std::string_view name) {
  release(file);
  file.name.assign(name.substr(0, name.find('\0')));
}

// Records the failure of a file operation; one that the break interrupted ends the run as the
// break.
void recordFileFailure(int failure) {
  if (failure == platform::kInterruptedByBreak) stopForBreak();
  recordFailure(static_cast<std::uint16_t>(failure));
}

// Writes the buffer out; a failure is recorded and reported as false.
bool flushBuffer(TextFile& file) {
  if (file.filled == 0) return true;
  int failure = platform::writeFile(file.handle, file.buffer.data(), file.filled);
  if (failure == 0) platform::wroteToOutput(file.output, file.filled);
  file.filled = 0;
  if (failure != 0) recordFileFailure(failure);
  return failure == 0;
}

// Appends bytes to the output buffer, writing each full buffer out.
void appendBytes(TextFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t room = file.buffer.size() - file.filled;
    std::size_t count = bytes.size() < room ? bytes.size() : room;
    std::memcpy(file.buffer.data() + file.filled, bytes.data(), count);
    file.filled += count;
    bytes.remove_prefix(count);
    if (file.filled == file.buffer.size() && !flushBuffer(file)) return;
  }
}

void closeOutput(TextFile& file) {
  if (!flushBuffer(file)) {
    release(file);  // removes the temporary file: a broken output never takes the name
    return;
  }
  int failure = platform::commitOutput(file.output);
  file.mode = FileMode::closed;
  file.handle = platform::kNoFile;
  if (failure != 0) recordFileFailure(failure);
}

// Reads the buffer's worth at `offset` of a file that is opened only for each read: opens it
// by name, makes sure it is still the file first opened, reads and closes it again.
platform::IoResult readByReopening(TextFile& file, std::uint64_t offset) {
  platform::OpenResult opened = platform::openFileForReading(file.name.c_str());
  if (opened.failure != 0) return {0, opened.failure};
  platform::IoResult result{0, failure::kFileNotFound};
  if (platform::identityOfOpenFile(opened.handle) == file.identity) {
    int seekFailure = platform::seekFile(opened.handle, offset);
    result = seekFailure != 0
                 ? platform::IoResult{0, seekFailure}
                 : platform::readFile(opened.handle, file.buffer.data(), file.buffer.size());
  }
  platform::closeFile(opened.handle);
  return result;
}

}  // namespace

bool TextFile::refill() {
  if (mode != FileMode::reading || pendingFailure() != 0) return false;
  // Everything buffered is taken: the buffer may change its size now.
  if (buffer.size() != readBufferSize) {
    std::vector<char>(readBufferSize).swap(buffer);
    bufferOffset += bufferCount;
    bufferCount = 0;
    next_ = end_ = buffer.data();
  }
  std::uint64_t nextOffset = bufferOffset + bufferCount;
  platform::IoResult result = openOnlyToRead
                                  ? readByReopening(*this, nextOffset)
                                  : platform::readFile(handle, buffer.data(), buffer.size());
  if (result.failure != 0) {
    recordFileFailure(result.failure);
    return false;
  }
  if (result.count == 0) return false;
  bufferOffset += bufferCount;
  bufferCount = result.count;
  next_ = buffer.data();
  end_ = next_ + result.count;
  return true;
}

void openForReading(TextFile& file, std::string_view name) {
  if (pendingFailure() != 0) return;
  bindName(file, name);
  platform::OpenResult opened = platform::openFileForReading(file.name.c_str());
  if (opened.failure != 0) {
    recordFileFailure(opened.failure);
    return;
  }
  file.handle = opened.handle;
  file.mode = FileMode::reading;
  file.identity = platform::identityOfOpenFile(opened.handle).value_or(platform::FileIdentity{});
}

bool openOnlyForEachRead(TextFile& file) {
  if (file.mode != FileMode::reading || file.openOnlyToRead) return file.openOnlyToRead;
  if (!platform::sizeOfOpenFile(file.handle)) return false;  // not a regular file
  // The position to read from next is bufferOffset + bufferCount, kept by every read and seek.
  platform::closeFile(file.handle);
  file.handle = platform::kNoFile;
  file.openOnlyToRead = true;
  return true;
}

void openForWriting(TextFile& file, std::string_view name) {
  if (pendingFailure() != 0) return;
  bindName(file, name);
  if (int failure = platform::createOutput(file.name.c_str(), file.output); failure != 0) {
    recordFileFailure(failure);
    return;
  }
  file.handle = file.output.handle;
  file.mode = FileMode::writing;
  if (file.buffer.size() != kFileBufferSize) std::vector<char>(kFileBufferSize).swap(file.buffer);
}

Real48 readRecordValueInGeneral(TextFile& file) {
  if (pendingFailure() != 0) return Real48{};
  if (file.mode != FileMode::reading) {
    recordFailure(failure::kNotOpenForInput);
    return Real48{};
  }
  ScannedRecord record;
  if (scanPlainRecord(file.bufferedBegin(), file.bufferedEnd(), record)) {
    file.takeUpTo(record.next);
    return record.value;
  }
  Real48 value = readReal(file);
  if (pendingFailure() == 0) skipRestOfLine(file);
  return value;
}

void seekTextFile(TextFile& file, std::uint64_t offset) {
  if (pendingFailure() != 0) return;
  if (file.mode != FileMode::reading) {
    recordFailure(failure::kNotOpenForInput);
    return;
  }
  int failure = file.openOnlyToRead ? 0 : platform::seekFile(file.handle, offset);
  if (failure != 0) {
    recordFailure(static_cast<std::uint16_t>(failure));
    return;
  }
  forgetBufferedText(file);
  file.bufferOffset = offset;
}

bool atFileEnd(TextFile& file) {
  if (pendingFailure() != 0) return true;
  if (file.mode != FileMode::reading) {
    recordFailure(failure::kNotOpenForInput);
    return true;
  }
  int next = file.peek();
  return next == kEndOfStream || next == kCtrlZ;
}

NumberText formatRecordText(Real48 sum, std::int16_t timeScale) {
  if (timeScale == 1 || timeScale == 6) return formatReal(sum, 6, 0);
  return formatReal(sum, 7, 1);
}

void writeRecordLine(TextFile& file, std::string_view text) {
  char line[kLongestRecordLine];
  if (text.size() + 2 > sizeof line) {
    // Longer than any record text: written in two pieces.
    if (pendingFailure() == 0 && file.mode == FileMode::writing) appendBytes(file, text);
    writeCompleteRecordLine(file, "\r\n");
    return;
  }
  std::memcpy(line, text.data(), text.size());
  line[text.size()] = '\r';
  line[text.size() + 1] = '\n';
  writeCompleteRecordLine(file, std::string_view(line, text.size() + 2));
}

void writeCompleteRecordLine(TextFile& file, std::string_view line) {
  if (pendingFailure() != 0) return;
  if (file.mode != FileMode::writing) {
    recordFailure(failure::kNotOpenForOutput);
    return;
  }
  if (file.buffer.size() - file.filled >= line.size()) {
    // The common case: the whole line fits into the buffer as it is.
    std::memcpy(file.buffer.data() + file.filled, line.data(), line.size());
    file.filled += line.size();
  } else {
    appendBytes(file, line);
  }
  // A device shows each line as it comes, as a terminal or a reading program expects.
  if (file.output.straight && pendingFailure() == 0) flushBuffer(file);
}

void writeText(TextFile& file, std::string_view text) {
  if (pendingFailure() != 0) return;
  if (file.mode != FileMode::writing) {
    recordFailure(failure::kNotOpenForOutput);
    return;
  }
  appendBytes(file, text);
}

void closeTextFile(TextFile& file) {
  if (pendingFailure() != 0) return;
  switch (file.mode) {
    case FileMode::closed:
      recordFailure(failure::kFileNotOpen);
      return;
    case FileMode::reading: {
      int closeCode = file.openOnlyToRead ? 0 : platform::closeFile(file.handle);
      file.mode = FileMode::closed;
      release(file);
      if (closeCode != 0) recordFailure(static_cast<std::uint16_t>(closeCode));
      return;
    }
    case FileMode::writing:
      closeOutput(file);
      return;
  }
}

void discardTextFile(TextFile& file) {
  if (file.mode == FileMode::writing) release(file);
}
