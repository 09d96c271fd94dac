// The exact sum and its quotient: every product kept, one rounding at the end, ties away from
// zero, and sums whose parts differ by far more than a long double holds.
#include "exchange/flow_minute_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Part {
  double value;
  std::uint32_t minutes;
};

Real48 meanOf(const std::vector<Part>& parts, std::uint32_t divisor) {
  FlowMinuteSum sum;
  for (const Part& part : parts) sum.add(Real48{part.value}, part.minutes);
  RealResult result = sum.quotient(divisor);
  EXPECT_FALSE(result.overflow);
  return result.value;
}

TEST(FlowMinuteSum, RoundsOnceAtTheMidpointsOfTheRealType) {
  // At 2^40 the reals are 2 apart: 2^40 + 1 is a midpoint, and the slightest part above or
  // below it decides. A sum rounded to 64 bits on the way would lose that part.
  const double k2p40 = 0x1p40;
  const Real48 third = divideReal(Real48{1}, Real48{3}).value;
  const struct {
    std::vector<Part> parts;
    std::uint32_t divisor;
    double mean;
  } cases[] = {
      {{{k2p40, 1}, {1, 1}}, 1, k2p40 + 2},                     // a tie goes away from zero
      {{{-k2p40, 1}, {-1, 1}}, 1, -k2p40 - 2},                  // also below zero
      {{{k2p40, 1}, {1, 1}, {-0x1p-30, 1}}, 1, k2p40},          // just below the midpoint
      {{{k2p40, 1}, {1, 1}, {0x1p-100, 1}}, 1, k2p40 + 2},      // just above it
      {{{0x1p41, 1}, {1, 1}}, 2, k2p40},                        // 2^40 + 0.5: below
      {{{0x1p41, 1}, {3, 1}}, 2, k2p40 + 2},                    // 2^40 + 1.5: above
      {{{0x1p100, 1}, {1, 1}, {-0x1p100, 1}}, 3, third.value},  // parts 2^100 apart
      {{{0x1p-128, 1}}, 1, 0x1p-128},                           // the smallest real
      {{{0x1p-128, 1}}, 2, 0.0},                                // half of it is no real
      {{{kRealLargest, 1}}, 1, kRealLargest},                   // the largest real
      {{{kRealLargest, 3}, {-kRealLargest, 2}}, 1, kRealLargest},
      {{{5, 3}, {-5, 3}}, 7, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(meanOf(c.parts, c.divisor).value, c.mean)
        << c.parts.front().value << " ... / " << c.divisor;
  }
}

TEST(FlowMinuteSum, OverflowBeyondTheLargestReal) {
  FlowMinuteSum sum;
  sum.add(Real48{kRealLargest}, 2);
  EXPECT_TRUE(sum.quotient(1).overflow);
  EXPECT_FALSE(sum.quotient(2).overflow);
  EXPECT_EQ(sum.quotient(2).value.value, kRealLargest);
}

TEST(FlowMinuteSum, ClearStartsAgainFromZero) {
  FlowMinuteSum sum;
  sum.add(Real48{-7}, 3);
  sum.clear();
  sum.add(Real48{2}, 3);
  EXPECT_EQ(sum.quotient(3).value.value, 2.0);
}

// Whole numbers times minutes whose sum stays below 2^40 are exact in a real, so the correctly
// rounded division of the real type is the reference; a power of two moves them through the
// whole range of the type without changing the rounding.
TEST(FlowMinuteSum, SweepAgainstTheDivisionOfTheRealType) {
  std::mt19937_64 random(20250101);
  std::uniform_int_distribution<std::int64_t> flow(-(1 << 20), 1 << 20);
  std::uniform_int_distribution<std::uint32_t> minutes(1, 1440);
  std::uniform_int_distribution<int> parts(1, 20);
  std::uniform_int_distribution<int> scale(-100, 80);
  for (int round = 0; round < 20000; ++round) {
    int power = round % 4 == 0 ? 0 : scale(random);
    FlowMinuteSum sum;
    std::int64_t whole = 0;
    std::uint32_t allMinutes = 0;
    for (int i = parts(random); i > 0; --i) {
      std::int64_t value = flow(random);
      std::uint32_t m = minutes(random);
      sum.add(Real48{std::ldexp(static_cast<double>(value), power)}, m);
      whole += value * m;
      allMinutes += m;
    }
    std::uint32_t divisor = round % 2 == 0 ? allMinutes : minutes(random);
    Real48 expected =
        divideReal(Real48{static_cast<double>(whole)}, Real48{static_cast<double>(divisor)}).value;
    expected.value = std::ldexp(expected.value, power);
    ASSERT_EQ(sum.quotient(divisor).value.value, expected.value)
        << "round " << round << ": " << whole << " x 2^" << power << " / " << divisor;
  }
}

}  // namespace
