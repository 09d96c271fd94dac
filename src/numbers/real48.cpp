// The real type's arithmetic: the double result plus its exact error, rounded once to 40 bits.
#include "numbers/real48.h"

#include <bit>
#include <cmath>

namespace {

// A double carries 52 fraction bits, the type 39: the lowest 13 are rounded away.
constexpr int kDroppedBits = 13;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kHalfUnit = std::uint64_t{1} << (kDroppedBits - 1);

RealResult checkRange(double rounded) {
  double magnitude = std::fabs(rounded);
  if (magnitude > kRealLargest) return RealResult{Real48{}, true};
  if (magnitude < kRealSmallest) return RealResult{};
  return RealResult{Real48{rounded}, false};
}

}  // namespace

RealResult roundToReal(double x, double tail) {
  if (x == 0.0) return RealResult{};
  // Rounding the bit pattern works on the magnitude: a carry out of the fraction moves into
  // the exponent field, which is the next binade's first value.
  std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  std::uint64_t dropped = bits & kDroppedMask;
  bool roundUp = dropped > kHalfUnit;
  if (dropped == kHalfUnit) {
    // x sits on a midpoint: the exact value is above it in magnitude, on it (a tie, which goes
    // away from zero) or below it, as the tail says.
    roundUp = tail == 0.0 || std::signbit(tail) == std::signbit(x);
  }
  bits &= ~kDroppedMask;
  if (roundUp) bits += kDroppedMask + 1;
  return checkRange(std::bit_cast<double>(bits));
}

RealResult addReal(Real48 a, Real48 b) {
  // TwoSum: sum + error is exactly a + b.
  double sum = a.value + b.value;
  double bVirtual = sum - a.value;
  double aVirtual = sum - bVirtual;
  double error = (a.value - aVirtual) + (b.value - bVirtual);
  return roundToReal(sum, error);
}

RealResult multiplyReal(Real48 a, Real48 b) {
  double product = a.value * b.value;
  return roundToReal(product, std::fma(a.value, b.value, -product));
}

RealResult divideReal(Real48 dividend, Real48 divisor) {
  double quotient = dividend.value / divisor.value;
  // The remainder is exact, so the quotient's error is remainder / divisor in sign and zero-ness.
  double remainder = std::fma(-quotient, divisor.value, dividend.value);
  return roundToReal(quotient, remainder / divisor.value);
}

Real48 realFromInteger(std::int32_t n) {
  return Real48{static_cast<double>(n)};
}
