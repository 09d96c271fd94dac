// Reading one number token from a stream: separators first, then at most 32 (integer) or 64
// (real) characters up to the next separator, converted as a whole or failing with 106.
#include "numbers/number_read.h"

#include <string_view>

#include "failure/run_error.h"
#include "numbers/number_parse.h"

namespace {

constexpr int kIntegerTokenLimit = 32;
constexpr int kRealTokenLimit = 64;
constexpr int kSeparatorLimit = 32;  // codes up to this separate numbers, Ctrl-Z aside

// Skips separators and takes one token into `buffer`; its length, 0 at the end of the input.
int takeToken(CharStream& stream, char* buffer, int limit) {
  int c = stream.peek();
  while (c != kEndOfStream && c != kCtrlZ && c <= kSeparatorLimit) {
    stream.take();
    c = stream.peek();
  }
  int length = 0;
  while (length < limit && c != kEndOfStream && c > kSeparatorLimit) {
    buffer[length++] = static_cast<char>(c);
    stream.take();
    if (length < limit) c = stream.peek();
  }
  return length;
}

}  // namespace

std::int32_t readInteger(CharStream& stream) {
  if (pendingFailure() != 0) return 0;
  char buffer[kIntegerTokenLimit];
  int length = takeToken(stream, buffer, kIntegerTokenLimit);
  if (length == 0 || pendingFailure() != 0) return 0;
  ParsedInteger parsed = parseInteger(std::string_view(buffer, static_cast<std::size_t>(length)));
  if (!parsed.ok || parsed.used != static_cast<std::size_t>(length)) {
    recordFailure(failure::kInvalidNumber);
    return 0;
  }
  return parsed.value;
}

Real48 readReal(CharStream& stream) {
  if (pendingFailure() != 0) return Real48{};
  char buffer[kRealTokenLimit];
  int length = takeToken(stream, buffer, kRealTokenLimit);
  if (length == 0 || pendingFailure() != 0) return Real48{};
  ParsedReal parsed = parseReal(std::string_view(buffer, static_cast<std::size_t>(length)));
  if (!parsed.ok || parsed.used != static_cast<std::size_t>(length)) {
    recordFailure(failure::kInvalidNumber);
    return Real48{};
  }
  return parsed.value;
}
