// Fuzzes the record reader over arbitrary bytes: numbers read with readReal or readInteger and
// the rest of each line skipped, from a stream that hands the bytes over in pieces of a chosen
// size. Compares every value, failure and position with a direct reading of the bytes, and
// checks that the reading ends and never looks past the last byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "failure/run_error.h"
#include "numbers/char_stream.h"
#include "numbers/number_parse.h"
#include "numbers/number_read.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Hands the bytes over in pieces of `piece` bytes, like a file read through a small buffer.
class PieceStream : public CharStream {
 public:
  PieceStream(const char* bytes, std::size_t size, std::size_t piece)
      : bytes_(bytes), size_(size), piece_(piece) {}

  std::size_t position() const { return next_ == nullptr ? 0 : next_ - bytes_; }

 protected:
  bool refill() override {
    std::size_t start = position();
    if (start >= size_) return false;
    next_ = bytes_ + start;
    end_ = next_ + (size_ - start < piece_ ? size_ - start : piece_);
    return true;
  }

 private:
  const char* bytes_;
  std::size_t size_;
  std::size_t piece_;
};

// The reading rules applied to the bytes directly. `end` is the first Ctrl-Z or the size.
struct DirectReader {
  std::string_view bytes;
  std::size_t end;
  std::size_t pos = 0;

  // Skips separators and takes a token of at most `limit` characters.
  std::string_view token(std::size_t limit) {
    while (pos < end && static_cast<unsigned char>(bytes[pos]) <= 32) ++pos;
    std::size_t start = pos;
    while (pos < end && pos - start<limit&& static_cast<unsigned char>(bytes[pos])> 32) ++pos;
    return bytes.substr(start, pos - start);
  }
  void skipRestOfLine() {
    while (pos < end) {
      char c = bytes[pos++];
      if (c == '\n') return;
      if (c == '\r') {
        if (pos < end && bytes[pos] == '\n') ++pos;
        return;
      }
    }
  }
};

// One number by the direct reading: its bits, or failure.
bool expectedNumber(DirectReader& direct, bool integers, double& value) {
  std::string_view text = direct.token(integers ? 32 : 64);
  value = 0.0;
  if (text.empty()) return true;
  if (integers) {
    ParsedInteger parsed = parseInteger(text);
    if (!parsed.ok || parsed.used != text.size()) return false;
    value = parsed.value;
    return true;
  }
  ParsedReal parsed = parseReal(text);
  if (!parsed.ok || parsed.used != text.size()) return false;
  value = parsed.value.value;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the piece size and integers or reals; the rest is the file.
  std::size_t piece = (data[0] & 0x3F) + 1;
  bool integers = (data[0] & 0x40) != 0;
  std::vector<char> bytes(data + 1, data + size);  // exactly sized: reading past it is caught
  std::string_view view(bytes.data(), bytes.size());
  std::size_t end = view.find('\x1a');
  DirectReader direct{view, end == std::string_view::npos ? view.size() : end};
  PieceStream stream(bytes.data(), bytes.size(), piece);
  clearPendingFailure();

  for (std::size_t records = 0;; ++records) {
    require(records <= bytes.size() + 1);  // every record but the last takes a byte at least
    int next = stream.peek();
    bool atEnd = next == kEndOfStream || next == kCtrlZ;
    require(atEnd == (direct.pos >= direct.end));
    if (atEnd) break;
    double expected = 0.0;
    bool valid = expectedNumber(direct, integers, expected);
    double value = integers ? readInteger(stream) : readReal(stream).value;
    require(valid == (pendingFailure() == 0));
    if (!valid) {
      require(pendingFailure() == failure::kInvalidNumber && value == 0.0);
      break;
    }
    require(std::memcmp(&value, &expected, sizeof value) == 0);
    skipRestOfLine(stream);
    direct.skipRestOfLine();
    require(stream.position() == direct.pos);
  }
  clearPendingFailure();
  return 0;
}
