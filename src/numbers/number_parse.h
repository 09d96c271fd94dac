// Number syntax of the program: signed integers (decimal or $hex) and reals with an optional
// exponent. Parsing reports how many characters it used; it never reads past the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/real48.h"

struct ParsedInteger {
  bool ok = false;         // false: no number at the start, or beyond 32 bits
  std::int32_t value = 0;  // 0 when not ok
  std::size_t used = 0;    // characters taken by the number
};

struct ParsedReal {
  bool ok = false;       // false: no mantissa, a bad exponent, or beyond the real range
  Real48 value;          // zero when not ok; correctly rounded otherwise
  std::size_t used = 0;  // characters taken by the number
};

// Optional sign, then "$" and hex digits or decimal digits; decimal must fit a signed 32-bit
// value, hex must fit 32 bits (its pattern read as signed, then negated by a minus sign).
ParsedInteger parseInteger(std::string_view text);

// Optional sign, mantissa (digits with an optional point, or a point with any digits),
// optional exponent E/e with an integer from -63 to 63. Correctly rounded to the real type.
ParsedReal parseReal(std::string_view text);

// The integer written in the whole text after leading blanks (code 32); 0 for anything else.
std::int32_t integerFromText(std::string_view text);

// The low 16 bits of a 32-bit value, read as signed: how every integer field keeps a number.
inline std::int16_t toInt16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}
