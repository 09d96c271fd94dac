// Quotients by a small odd divisor, rounded to the real type with integer arithmetic: the
// tenths of a record (tenths / 5 / 2) and a flow's litres per minute (flow / 15 / 4), without
// the floating-point division and its remainder that the general arithmetic needs.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "numbers/real48.h"

namespace small_quotients_detail {

// 2^power as a double, for powers well within the normal range.
inline double powerOfTwo(int power) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + power) << 52);
}

}  // namespace small_quotients_detail

// numerator x 2^power / divisor, rounded to the nearest value of the type. The divisor is odd,
// so the quotient never lies halfway between two values and the nearest one is the correctly
// rounded result whatever the rule for ties. Needs 0 < numerator < 2^43, an odd divisor below
// 16, and a result well inside the type's range (the caller keeps `power` within +-100).
inline Real48 roundedQuotient(std::uint64_t numerator, std::uint32_t divisor, int power) {
  using small_quotients_detail::powerOfTwo;
  // Shift the numerator so that the quotient has the type's 40 significant bits.
  constexpr std::uint64_t kSmallestMantissa = std::uint64_t{1} << 39;
  int shift = 39 + std::bit_width(divisor) - std::bit_width(numerator);
  std::uint64_t shifted = numerator << shift;
  // One place more where the quotient would fall short of them; without a branch, as either
  // case is as likely as the other.
  const int fallsShort = shifted < kSmallestMantissa * divisor ? 1 : 0;
  shifted <<= fallsShort;
  shift += fallsShort;
  std::uint64_t mantissa = shifted / divisor;
  // Round to nearest: the remainder is never exactly half the (odd) divisor.
  if (2 * (shifted % divisor) > divisor) ++mantissa;
  // The mantissa is at most 2^40: exact in a double, as is the product by a power of two.
  return Real48{static_cast<double>(mantissa) * powerOfTwo(power - shift)};
}

// tenths / 10, exactly as the decimal conversion gives it; tenths above zero.
inline Real48 realFromTenths(std::uint32_t tenths) {
  return roundedQuotient(tenths, 5, -1);
}

// flow / 60, exactly as divideReal gives it, for a value of the type between 2^-90 and 2^90;
// nothing otherwise (the caller then divides).
inline std::optional<Real48> quickPerMinute(Real48 flow) {
  constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
  const auto bits = std::bit_cast<std::uint64_t>(flow.value);
  const int exponent = static_cast<int>(bits >> 52) - 1023;  // the sign bit makes it large
  if (exponent < -90 || exponent > 90 || (bits & 0x1FFF) != 0) return std::nullopt;
  // The type's 40 significant bits: the lowest 13 of the double's 52 are zero.
  const std::uint64_t mantissa = ((bits & kFractionBits) | (kFractionBits + 1)) >> 13;
  return roundedQuotient(mantissa, 15, exponent - 39 - 2);
}
