// The program's real number type: a 40-bit significand (leading 1 included), magnitudes from
// 2^-128 to (2 - 2^-39) x 2^126, one zero, no infinities. Every operation rounds its exact
// result to the nearest value, ties away from zero; below 2^-128 gives zero.
#pragma once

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

RealResult addReal(Real48 a, Real48 b);
RealResult multiplyReal(Real48 a, Real48 b);
// The divisor must not be zero.
RealResult divideReal(Real48 dividend, Real48 divisor);

// Exact: every 32-bit integer is a value of the type.
Real48 realFromInteger(std::int32_t n);

// Rounds x + tail (tail tiny against x, as left by an error-free transformation) to the type.
// Used by the arithmetic above and by the decimal conversion.
RealResult roundToReal(double x, double tail);
