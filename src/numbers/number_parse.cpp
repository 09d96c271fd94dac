// The number syntax: signed 32-bit integers in decimal or $hex, and reals with an exponent.
#include "numbers/number_parse.h"

#include <cstdlib>

#include "numbers/decimal_to_real.h"

namespace {

constexpr int kMaxExponent = 63;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexDigitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Digits from `pos` on, with the largest magnitude allowed; false when none or beyond it.
bool readMagnitude(std::string_view text, std::size_t& pos, bool hex, std::uint64_t limit,
                   std::uint64_t& magnitude) {
  std::size_t start = pos;
  magnitude = 0;
  for (; pos < text.size(); ++pos) {
    int digit = hex ? hexDigitValue(text[pos]) : (isDigit(text[pos]) ? text[pos] - '0' : -1);
    if (digit < 0) break;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) return false;
  }
  return pos > start;
}

// Skips a "+" or "-" at `pos`; true when it was a minus.
bool takeSign(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) return text[pos++] == '-';
  return false;
}

// The mantissa: digits with an optional point and digits, or a point with any digits.
bool takeMantissa(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  bool hasDigits = pos > start;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return true;
  }
  return hasDigits;
}

// An optional exponent at `pos`; false when its letter is not followed by an integer from -63
// to 63.
bool takeExponent(std::string_view text, std::size_t& pos, int& exponent) {
  exponent = 0;
  if (pos >= text.size() || (text[pos] != 'E' && text[pos] != 'e')) return true;
  ParsedInteger parsed = parseInteger(text.substr(pos + 1));
  if (!parsed.ok || std::abs(static_cast<std::int64_t>(parsed.value)) > kMaxExponent) {
    return false;
  }
  exponent = parsed.value;
  pos += 1 + parsed.used;
  return true;
}

}  // namespace

ParsedInteger parseInteger(std::string_view text) {
  std::size_t pos = 0;
  bool negative = takeSign(text, pos);
  bool hex = pos < text.size() && text[pos] == '$';
  if (hex) ++pos;
  std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
  std::uint64_t magnitude = 0;
  if (!readMagnitude(text, pos, hex, limit, magnitude)) return ParsedInteger{};
  // Hex gives a 32-bit pattern read as signed; unsigned arithmetic keeps the negation of
  // -2147483648 defined.
  auto pattern = static_cast<std::uint32_t>(magnitude);
  if (negative) pattern = 0u - pattern;
  return ParsedInteger{true, static_cast<std::int32_t>(pattern), pos};
}

ParsedReal parseReal(std::string_view text) {
  std::size_t pos = 0;
  bool negative = takeSign(text, pos);
  std::size_t mantissaStart = pos;
  if (!takeMantissa(text, pos)) return ParsedReal{};
  std::string_view mantissa = text.substr(mantissaStart, pos - mantissaStart);
  int exponent = 0;
  if (!takeExponent(text, pos, exponent)) return ParsedReal{};
  RealResult result = decimalToReal(mantissa, exponent);
  if (result.overflow) return ParsedReal{};
  if (negative) result.value.value = -result.value.value;
  if (result.value.value == 0.0) result.value.value = 0.0;  // one zero: never a negative zero
  return ParsedReal{true, result.value, pos};
}

std::int32_t integerFromText(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  ParsedInteger parsed = parseInteger(text.substr(start));
  return parsed.ok && parsed.used == text.size() - start ? parsed.value : 0;
}
