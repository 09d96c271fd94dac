// The program's real number type: a 40-bit significand (leading 1 included), magnitudes from
// 2^-128 to (2 - 2^-39) x 2^126, one zero, no infinities. Every operation rounds its exact
// result to the nearest value, ties away from zero; below 2^-128 gives zero.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// A value of the type, held in a double (every value of the type is exact in a double).
struct Real48 {
  double value = 0.0;
};

inline constexpr double kRealLargest = 0x1.fffffffffep126;  // (2 - 2^-39) x 2^126
inline constexpr double kRealSmallest = 0x1p-128;

// A result of arithmetic: overflow is true when the rounded result lies beyond kRealLargest;
// the caller then stops the run with the floating-point overflow code.
struct RealResult {
  Real48 value;
  bool overflow = false;
};

inline RealResult addReal(Real48 a, Real48 b);
RealResult multiplyReal(Real48 a, Real48 b);
// The divisor must not be zero.
inline RealResult divideReal(Real48 dividend, Real48 divisor);

// Exact: every 32-bit integer is a value of the type.
Real48 realFromInteger(std::int32_t n);

// Rounds x + tail (tail tiny against x, as left by an error-free transformation) to the type.
// Of the tail only its sign and whether it is zero matter.
// Used by the arithmetic above and by the decimal conversion.
inline RealResult roundToReal(double x, double tail);

// The pass adds and divides once for every non-zero record: these are inline.
namespace real48_detail {

// A double carries 52 fraction bits, the type 39: the lowest 13 are rounded away.
inline constexpr int kDroppedBits = 13;
inline constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
inline constexpr std::uint64_t kHalfUnit = std::uint64_t{1} << (kDroppedBits - 1);

inline RealResult checkRange(double rounded) {
  double magnitude = std::fabs(rounded);
  // Both are rare: as branches, they stay out of the way of a chain of additions.
  if (magnitude > kRealLargest) [[unlikely]] {
    return RealResult{Real48{}, true};
  }
  if (magnitude < kRealSmallest) [[unlikely]] {
    return RealResult{};
  }
  return RealResult{Real48{rounded}, false};
}

}  // namespace real48_detail

inline RealResult roundToReal(double x, double tail) {
  using namespace real48_detail;
  // Rounding the bit pattern works on the magnitude: a carry out of the fraction moves into
  // the exponent field, which is the next binade's first value. Zero stays zero.
  std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  if ((bits & kDroppedMask) == kHalfUnit) [[unlikely]] {
    // x sits on a midpoint: the exact value is above it in magnitude, on it (a tie, which goes
    // away from zero) or below it, as the tail says. Only here does the tail matter.
    const bool roundUp = tail == 0.0 || std::signbit(tail) == std::signbit(x);
    bits &= ~kDroppedMask;
    if (roundUp) bits += kDroppedMask + 1;
    return checkRange(std::bit_cast<double>(bits));
  }
  // Elsewhere half a unit carries into the kept bits exactly when the dropped bits are above
  // one half: no branch on them, which would go either way as often as the other.
  return checkRange(std::bit_cast<double>((bits + kHalfUnit) & ~kDroppedMask));
}

inline RealResult addReal(Real48 a, Real48 b) {
  // TwoSum: sum + error is exactly a + b.
  double sum = a.value + b.value;
  double bVirtual = sum - a.value;
  double aVirtual = sum - bVirtual;
  double error = (a.value - aVirtual) + (b.value - bVirtual);
  return roundToReal(sum, error);
}

inline RealResult divideReal(Real48 dividend, Real48 divisor) {
  double quotient = dividend.value / divisor.value;
  // The remainder is exact, so the quotient's error is remainder / divisor in sign and
  // zero-ness, which is all the rounding asks of it.
  double remainder = std::fma(-quotient, divisor.value, dividend.value);
  return roundToReal(quotient, std::signbit(divisor.value) ? -remainder : remainder);
}
