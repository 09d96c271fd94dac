// Fuzzes parseInteger and integerFromText against a plain digit-by-digit reading of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numbers/number_parse.h"

namespace {

// A default-constructed value (ok false, value 0, used 0) is the failure result that `return {}`
// gives.
struct Expected {
  bool ok = false;
  std::int64_t value = 0;
  std::size_t used = 0;
};

// Gives -1 for any character that is not a digit in the chosen base; hex letters are accepted in
// either case.
int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sign, then "$" and hex digits or decimal digits; decimal within the signed 32-bit range, hex
// within 32 bits read as signed and then negated by a minus sign.
Expected reference(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  bool hex = pos < text.size() && text[pos] == '$';
  if (hex) ++pos;
  std::size_t start = pos;
  unsigned __int128 magnitude = 0;
  bool tooBig = false;
  for (; pos < text.size() && digitValue(text[pos], hex) >= 0; ++pos) {
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digitValue(text[pos], hex));
    // Once the magnitude passes 2^40 - 1 it stays clamped there, so no run of digits can overflow
    // the accumulator. The clamp is above both the 32-bit hex limit and the int32 range, so a
    // clamped number still fails.
    if (magnitude > 0xFFFFFFFFFFull) tooBig = true;
    if (tooBig) magnitude = 0xFFFFFFFFFFull;
  }
  // Fails when no digit follows the sign or "$", for example on "-", "$" or an empty text.
  if (pos == start) return {};
  if (hex) {
    if (magnitude > 0xFFFFFFFFu) return {};
    // The 32 bits are read as signed before the sign is applied. "$FFFFFFFF" gives -1 and
    // "-$FFFFFFFF" gives 1. "-$80000000" negates -2147483648 to 2147483648, which wraps back to
    // -2147483648.
    std::int64_t pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    std::int64_t value = negative ? -pattern : pattern;
    return {true, static_cast<std::int32_t>(static_cast<std::uint32_t>(value)), pos};
  }
  std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  // "-2147483648" is accepted, while "2147483648" fails.
  if (value < INT32_MIN || value > INT32_MAX) return {};
  return {true, value, pos};
}

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedInteger parsed = parseInteger(text);
  Expected expected = reference(text);
  require(parsed.used <= text.size());
  require(parsed.ok == expected.ok);
  if (parsed.ok) {
    require(parsed.value == expected.value && parsed.used == expected.used);
  } else {
    // On failure, parseInteger must also leave its value at zero.
    require(parsed.value == 0);
  }
  // integerFromText: the whole text after leading blanks, else 0.
  std::size_t blanks = text.find_first_not_of(' ');
  std::int32_t whole = 0;
  if (blanks != std::string_view::npos) {
    Expected rest = reference(text.substr(blanks));
    // The text after the leading blanks must be used up completely: "  12" gives 12, while "12 "
    // gives 0 because the reference stops at the blank. An empty or all-blank text gives 0.
    if (rest.ok && rest.used == text.size() - blanks) whole = static_cast<std::int32_t>(rest.value);
  }
  require(integerFromText(text) == whole);
  return 0;
}
