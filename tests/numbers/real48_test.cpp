// The real type's arithmetic against an exact integer reference: random operands over the whole
// range and the boundaries where rounding, overflow and the flush to zero decide.
#include "numbers/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

__extension__ typedef unsigned __int128 Wide;

// A value of the type split as (-1)^negative x significand x 2^exponent, significand 40 bits.
struct Parts {
  bool negative = false;
  std::uint64_t significand = 0;
  int exponent = 0;
};

Parts split(double value) {
  int exponent = 0;
  double fraction = std::frexp(std::fabs(value), &exponent);
  return Parts{value < 0, static_cast<std::uint64_t>(std::ldexp(fraction, 40)), exponent - 40};
}

int bitLength(Wide n) {
  int bits = 0;
  for (; n != 0; n >>= 1) ++bits;
  return bits;
}

// The reference rounding: the exact value (-1)^negative x n x 2^e to 40 bits, a half going
// away from zero, then the range of the type.
RealResult roundExact(bool negative, Wide n, int e) {
  int drop = bitLength(n) - 40;
  if (drop > 0) {
    Wide half = Wide{1} << (drop - 1);
    Wide rest = n & ((half << 1) - 1);
    n >>= drop;
    e += drop;
    if (rest >= half) ++n;  // an exact half, or more
  }
  double magnitude = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(n)), e);
  if (magnitude > kRealLargest) return RealResult{Real48{}, true};
  if (magnitude < kRealSmallest) return RealResult{};
  return RealResult{Real48{negative ? -magnitude : magnitude}, false};
}

// Operands are never zero here.
RealResult referenceAdd(double a, double b) {
  Parts x = split(a), y = split(b);
  if (x.exponent < y.exponent) std::swap(x, y);
  int shift = x.exponent - y.exponent;
  // Far apart, the smaller operand is below a quarter unit of the larger: the larger stands.
  if (shift > 80) return roundExact(x.negative, x.significand, x.exponent);
  Wide big = Wide{x.significand} << shift, small = y.significand;
  if (x.negative == y.negative) return roundExact(x.negative, big + small, y.exponent);
  if (big == small) return RealResult{};
  bool bigWins = big > small;
  return roundExact(bigWins ? x.negative : y.negative, bigWins ? big - small : small - big,
                    y.exponent);
}

RealResult referenceMultiply(double a, double b) {
  Parts x = split(a), y = split(b);
  return roundExact(x.negative != y.negative, Wide{x.significand} * y.significand,
                    x.exponent + y.exponent);
}

RealResult referenceDivide(double a, double b) {
  Parts x = split(a), y = split(b);
  Wide dividend = Wide{x.significand} << 50;
  Wide quotient = dividend / y.significand;
  // A remainder becomes a lowest 1 bit: it moves the value off an exact half without changing
  // on which side of a half it lies.
  quotient = (quotient << 1) | (dividend % y.significand != 0 ? 1 : 0);
  return roundExact(x.negative != y.negative, quotient, x.exponent - y.exponent - 51);
}

double fromParts(bool negative, std::uint64_t significand, int exponent) {
  double magnitude = std::ldexp(static_cast<double>(significand), exponent);
  return negative ? -magnitude : magnitude;
}

// A random value of the type with a binary exponent (of its leading bit) in the given range,
// clamped to the range of the type.
double randomReal(std::mt19937_64& random, int minExponent, int maxExponent) {
  std::uint64_t significand = (random() >> 24) | (std::uint64_t{1} << 39);
  int exponent = std::uniform_int_distribution<int>(std::max(minExponent, -128),
                                                    std::min(maxExponent, 126))(random);
  return fromParts(random() & 1, significand, exponent - 39);
}

// The second operand: unrelated, of a similar size (carries, ties), or a near-opposite of the
// first (cancellation).
double partner(std::mt19937_64& random, double a, int kind) {
  int leading = split(a).exponent + 39;
  if (kind == 0) return randomReal(random, -128, 126);
  if (kind == 1) return randomReal(random, leading - 45, leading + 45);
  Parts p = split(a);
  std::uint64_t nudged = p.significand + (random() % 2001) - 1000;
  if (nudged < (std::uint64_t{1} << 39) || nudged >= (std::uint64_t{1} << 40))
    nudged = p.significand;
  return fromParts(!p.negative, nudged, p.exponent);
}

void expectSame(const RealResult& actual, const RealResult& expected, double a, double b) {
  ASSERT_EQ(actual.overflow, expected.overflow) << std::hexfloat << a << " " << b;
  if (!expected.overflow) {
    ASSERT_EQ(actual.value.value, expected.value.value) << std::hexfloat << a << " " << b;
    ASSERT_FALSE(std::signbit(actual.value.value) && actual.value.value == 0.0) << "negative zero";
  }
}

struct Operation {
  const char* name;
  RealResult (*actual)(Real48, Real48);
  RealResult (*reference)(double, double);
};

const Operation kOperations[] = {
    {"add", addReal, referenceAdd},
    {"multiply", multiplyReal, referenceMultiply},
    {"divide", divideReal, referenceDivide},
};

// Many random operands: the whole range (overflow and flush to zero included), operands close
// in size and near-opposites.
TEST(Real48Sweep, RandomOperandsMatchTheExactReference) {
  std::mt19937_64 random(20240611);
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    for (int i = 0; i < 300000; ++i) {
      double a = randomReal(random, -128, 126);
      double b = partner(random, a, i % 3);
      expectSame(op.actual(Real48{a}, Real48{b}), op.reference(a, b), a, b);
    }
  }
}

struct BoundaryCase {
  const char* what;
  RealResult (*operation)(Real48, Real48);
  double a;
  double b;
  double expected;  // ignored when overflow is expected
  bool overflow;
};

constexpr double kUnit = 0x1p-39;  // the unit in the last place of 1

const BoundaryCase kBoundaryCases[] = {
    {"tie above 1 goes up", addReal, 1.0, kUnit / 2, 1.0 + kUnit, false},
    {"tie below -1 goes down", addReal, -1.0, -kUnit / 2, -1.0 - kUnit, false},
    {"tie under 1 goes to 1", addReal, 1.0, -kUnit / 4, 1.0, false},
    {"just above a tie", addReal, 1.0, kUnit / 2 + 0x1p-79, 1.0 + kUnit, false},
    {"just below a tie", addReal, 1.0, kUnit / 2 - 0x1p-80, 1.0, false},
    {"tie made by a product", multiplyReal, 1.0 + kUnit, 1.5, 1.5 + 2 * kUnit, false},
    {"product just below a tie", multiplyReal, 1.0 + kUnit, 1.5 - kUnit, 1.5, false},
    {"quotient below a half unit", divideReal, 1.0, 7.0, 0x1.2492492492p-3, false},
    {"quotient above a half unit", divideReal, 2.0, 3.0, 0x1.5555555556p-1, false},
    {"negative quotient", divideReal, -1.0, 10.0, -0x1.999999999ap-4, false},
    {"exact cancellation gives zero", addReal, 0x1.123456789p5, -0x1.123456789p5, 0.0, false},
    {"cancellation is exact", addReal, 1.0 + kUnit, -1.0, kUnit, false},
    {"largest stays", multiplyReal, kRealLargest, 1.0, kRealLargest, false},
    {"small addend vanishes at the top", addReal, kRealLargest, 0x1p80, kRealLargest, false},
    {"half a unit beyond the largest", addReal, kRealLargest, 0x1p86, 0.0, true},
    {"doubling 2^126", multiplyReal, 0x1p126, 2.0, 0.0, true},
    {"largest by a half", divideReal, kRealLargest, 0.5, 0.0, true},
    {"sum of the largest", addReal, kRealLargest, kRealLargest, 0.0, true},
    {"smallest stays", divideReal, kRealSmallest, 1.0, kRealSmallest, false},
    {"half the smallest is zero", multiplyReal, kRealSmallest, 0.5, 0.0, false},
    {"under the smallest is zero", multiplyReal, kRealSmallest, 1.0 - kUnit / 2, 0.0, false},
    {"smallest difference", addReal, 0x1.0000000002p-127, -0x1p-127, 0.0, false},
    {"huge by tiny", multiplyReal, 0x1p126, 0x1p-128, 0.25, false},
    {"zero operand", multiplyReal, 0.0, -5.0, 0.0, false},
    {"zero dividend", divideReal, 0.0, -5.0, 0.0, false},
};

TEST(Real48Boundary, RoundingOverflowAndFlushToZero) {
  for (const BoundaryCase& c : kBoundaryCases) {
    SCOPED_TRACE(c.what);
    RealResult result = c.operation(Real48{c.a}, Real48{c.b});
    EXPECT_EQ(result.overflow, c.overflow);
    if (!c.overflow) {
      EXPECT_EQ(result.value.value, c.expected) << std::hexfloat << result.value.value;
      if (c.expected == 0.0) {
        EXPECT_FALSE(std::signbit(result.value.value));  // one zero, never a negative one
      }
    }
  }
}

// Rounding a double plus its error term: the tail decides only on an exact midpoint.
TEST(Real48Boundary, RoundToRealUsesTheTailOnlyAtAMidpoint) {
  struct Case {
    double x;
    double tail;
    double expected;
  };
  const Case cases[] = {
      {1.0 + kUnit / 2, 0.0, 1.0 + kUnit},            // a true tie
      {1.0 + kUnit / 2, -0x1p-100, 1.0},              // just below the tie
      {1.0 + kUnit / 2, 0x1p-100, 1.0 + kUnit},       // just above it
      {-(1.0 + kUnit / 2), 0x1p-100, -1.0},           // below in magnitude
      {-(1.0 + kUnit / 2), -0x1p-100, -1.0 - kUnit},  // above in magnitude
      {1.0 + kUnit / 4, 0x1p-60, 1.0},                // not a midpoint: the tail is no use
      {1.0 + 3 * kUnit / 4, -0x1p-60, 1.0 + kUnit},
      {2.0 - kUnit / 2, 0.0, 2.0},                // a carry into the next binade
      {0x1p-128 - 0x1p-169, 0.0, kRealSmallest},  // rounds up to the smallest
      {0x1p-128 - 0x1p-169, -0x1p-230, 0.0},      // rounds below it: zero
      {0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    RealResult result = roundToReal(c.x, c.tail);
    EXPECT_FALSE(result.overflow);
    EXPECT_EQ(result.value.value, c.expected) << std::hexfloat << c.x << " " << c.tail;
  }
  EXPECT_TRUE(roundToReal(kRealLargest + 0x1p86, 0.0).overflow);
  EXPECT_FALSE(roundToReal(kRealLargest + 0x1p86, -0x1p20).overflow);
}

TEST(Real48Boundary, IntegersAreExact) {
  for (std::int32_t n : {0, 1, -1, 2147483647, -2147483647 - 1, 123456789}) {
    EXPECT_EQ(realFromInteger(n).value, static_cast<double>(n));
  }
}

}  // namespace
