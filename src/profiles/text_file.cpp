// Reads and writes profile files: one number per line, CR LF, CR or LF ends a line, Ctrl-Z ends
// the file. The output goes to a temporary file beside its name until it is closed complete.
#include "profiles/text_file.h"

#include <cstring>

#include "failure/run_error.h"
#include "numbers/number_format.h"
#include "numbers/number_read.h"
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
  if (file.mode == FileMode::reading) platform::closeFile(file.handle);
  if (file.mode == FileMode::writing)
    platform::discardTemporary(file.handle, file.temporaryName.chars);
  file.mode = FileMode::closed;
  file.handle = platform::kNoFile;
  file.temporaryName.chars[0] = '\0';
  forgetBufferedText(file);
}

// Binds a name to the file, which is then closed with an empty buffer. The name ends at a NUL.
void bindName(TextFile& file, std::string_view name) {
  release(file);
  file.name.assign(name.substr(0, name.find('\0')));
}

// Writes the buffer out; a failure is recorded and reported as false.
bool flushBuffer(TextFile& file) {
  if (file.filled == 0) return true;
  int failure = platform::writeFile(file.handle, file.buffer.data(), file.filled);
  file.filled = 0;
  if (failure != 0) recordFailure(static_cast<std::uint16_t>(failure));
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
  int failure = platform::commitTemporary(file.handle, file.temporaryName.chars, file.name.c_str());
  file.mode = FileMode::closed;
  file.handle = platform::kNoFile;
  file.temporaryName.chars[0] = '\0';
  if (failure != 0) recordFailure(static_cast<std::uint16_t>(failure));
}

}  // namespace

bool TextFile::refill() {
  if (mode != FileMode::reading || pendingFailure() != 0) return false;
  platform::IoResult result = platform::readFile(handle, buffer.data(), buffer.size());
  if (result.failure != 0) {
    recordFailure(static_cast<std::uint16_t>(result.failure));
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
    recordFailure(static_cast<std::uint16_t>(opened.failure));
    return;
  }
  file.handle = opened.handle;
  file.mode = FileMode::reading;
}

void openForWriting(TextFile& file, std::string_view name) {
  if (pendingFailure() != 0) return;
  bindName(file, name);
  platform::OpenResult created =
      platform::createTemporaryBeside(file.name.c_str(), file.temporaryName);
  if (created.failure != 0) {
    file.temporaryName.chars[0] = '\0';
    recordFailure(static_cast<std::uint16_t>(created.failure));
    return;
  }
  file.handle = created.handle;
  file.mode = FileMode::writing;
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
  int failure = platform::seekFile(file.handle, offset);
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
  if (pendingFailure() != 0) return;
  if (file.mode != FileMode::writing) {
    recordFailure(failure::kNotOpenForOutput);
    return;
  }
  std::size_t lineLength = text.size() + 2;
  if (file.buffer.size() - file.filled >= lineLength) {
    // The common case: the whole line fits into the buffer as it is.
    std::memcpy(file.buffer.data() + file.filled, text.data(), text.size());
    file.buffer[file.filled + text.size()] = '\r';
    file.buffer[file.filled + text.size() + 1] = '\n';
    file.filled += lineLength;
    return;
  }
  appendBytes(file, text);
  if (pendingFailure() == 0) appendBytes(file, "\r\n");
}

void closeTextFile(TextFile& file) {
  if (pendingFailure() != 0) return;
  switch (file.mode) {
    case FileMode::closed:
      recordFailure(failure::kFileNotOpen);
      return;
    case FileMode::reading: {
      int closeCode = platform::closeFile(file.handle);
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
