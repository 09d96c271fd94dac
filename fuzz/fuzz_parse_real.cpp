// Fuzzes parseReal: the same text always gives the same result, the number taken is a number by
// itself, the value is one of the real type and lies within one unit of its last place of an
// extended-precision reference; a text of valid syntax fails only beyond the largest real.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "numbers/number_parse.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The syntax read independently: sign, mantissa, optional exponent (an integer, -63 to 63).
// Fills a text that strtold reads to the same decimal number. False when there is no number.
bool referenceText(std::string_view text, std::size_t& used, std::string& decimal) {
  std::size_t pos = 0;
  decimal.clear();
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) decimal += text[pos++];
  std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  bool digits = pos > start;
  bool point = pos < text.size() && text[pos] == '.';
  if (point) {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
  }
  if (!digits && !point) return false;
  decimal += "0";  // "." alone and ".5" become "0." and "0.5"
  decimal.append(text.substr(start, pos - start));
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ParsedInteger exponent = parseInteger(text.substr(pos + 1));
    if (!exponent.ok || exponent.value < -63 || exponent.value > 63) return false;
    decimal += "e" + std::to_string(exponent.value);
    pos += 1 + exponent.used;
  }
  used = pos;
  return true;
}

// One unit in the last place of the 40-bit significand at the magnitude of x.
long double unitInLastPlace(long double x) {
  int exponent = 0;
  std::frexp(static_cast<double>(x), &exponent);
  return std::ldexp(1.0L, exponent - 40);
}

bool isRealValue(double v) {
  if (v == 0.0) return !std::signbit(v);
  double magnitude = std::fabs(v);
  if (!(magnitude >= kRealSmallest && magnitude <= kRealLargest)) return false;
  int exponent = 0;
  double fraction = std::frexp(magnitude, &exponent);
  double scaled = std::ldexp(fraction, 40);
  return scaled == std::floor(scaled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedReal first = parseReal(text);
  ParsedReal second = parseReal(text);
  require(first.ok == second.ok && first.used == second.used &&
          std::memcmp(&first.value.value, &second.value.value, sizeof(double)) == 0);
  require(first.used <= text.size());

  std::size_t used = 0;
  std::string decimal;
  bool syntax = referenceText(text, used, decimal);
  long double reference = syntax ? std::strtold(decimal.c_str(), nullptr) : 0.0L;
  if (!first.ok) {
    require(first.value.value == 0.0);
    // Valid syntax fails only beyond the largest real.
    if (syntax) require(std::fabs(reference) >= static_cast<long double>(kRealLargest));
    return 0;
  }
  require(syntax && first.used == used);
  require(isRealValue(first.value.value));
  ParsedReal alone = parseReal(text.substr(0, first.used));
  require(alone.ok && alone.used == first.used && alone.value.value == first.value.value);
  long double value = first.value.value;
  if (std::fabs(reference) < static_cast<long double>(kRealSmallest)) {
    require(value == 0.0L || std::fabs(value) == static_cast<long double>(kRealSmallest));
  } else {
    require(std::fabs(value - reference) <= unitInLastPlace(reference));
  }
  return 0;
}
