// Flows split into tenths and rests, and sums that stay exact where a double sum drifts.
#include "analysis/exact_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numbers/number_parse.h"

namespace {

double realOf(const char* text) {
  return parseReal(text).value.value;
}

TEST(SplitFlow, TenthsOrRest) {
  const struct {
    double flow;
    std::int64_t tenths;
    double rest;
  } cases[] = {
      {0.0, 0, 0.0},
      {240.0, 2400, 0.0},
      {12.3, 123, 0.0},            // the double nearest to 12.3
      {realOf("12.3"), 123, 0.0},  // the program's real nearest to 12.3
      {realOf("0.1"), 1, 0.0},
      {-3.0, -30, 0.0},
      {realOf("-0.7"), -7, 0.0},
      {12.25, 0, 12.25},  // two decimals: summed as it is
      {0.05, 0, 0.05},
      {1.0 / 3.0, 0, 1.0 / 3.0},
      {12.3 + 1e-9, 0, 12.3 + 1e-9},  // close to tenths, but further than the real type's unit
      {1e12, 0, 1e12},                // beyond the tenths that are summed as integers
  };
  for (const auto& c : cases) {
    FlowParts parts = splitFlow(c.flow);
    EXPECT_EQ(parts.tenths, c.tenths) << c.flow;
    EXPECT_EQ(parts.rest, c.rest) << c.flow;
  }
}

// The nearest tenths are found without the maths library: the split must be that of
// std::nearbyint, over flows of every magnitude and sign, near tenths and halfway between them.
TEST(SplitFlow, AsTheNearestTenthsOfTheMathsLibrary) {
  auto reference = [](double flow) {
    if (flow == 0.0) return FlowParts{};
    const double scaled = flow * 10.0;
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(nearest) < 0x1p36 &&
        std::fabs(scaled - nearest) <= std::fabs(nearest) * 0x1p-38) {
      return FlowParts{static_cast<std::int64_t>(nearest), 0.0};
    }
    return FlowParts{0, flow};
  };
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> exponent(-12.0, 60.0);
  for (int k = 0; k < 200000; ++k) {
    const double magnitude = std::pow(2.0, exponent(random));
    // Some flows on tenths or halfway between two, some anywhere.
    double flow = magnitude;
    if (k % 3 == 0) flow = std::nearbyint(magnitude * 10.0) / 10.0;
    if (k % 3 == 1) flow = (std::floor(magnitude * 10.0) + 0.5) / 10.0;
    if (k % 2 == 0) flow = -flow;
    const FlowParts expected = reference(flow);
    const FlowParts parts = splitFlow(flow);
    ASSERT_EQ(parts.tenths, expected.tenths) << flow;
    ASSERT_EQ(parts.rest, expected.rest) << flow;
  }
  for (double flow : {0x1p36 / 10.0, 0x1p36 / 10.0 - 0.1, 0x1p51 / 10.0, 0x1p51 / 10.0 + 0.05,
                      0x1p52 / 10.0, -0x1p51 / 10.0 - 0.05, 1e300, -1e300, 0x1p-1074}) {
    const FlowParts expected = reference(flow);
    EXPECT_EQ(splitFlow(flow).tenths, expected.tenths) << flow;
    EXPECT_EQ(splitFlow(flow).rest, expected.rest) << flow;
  }
}

TEST(ExactSum, TenthsOfAYearComeOutExact) {
  // A year of one-minute records of 0.1 l/h: 876 litres, which a double running sum misses.
  ExactSum sum;
  double naive = 0.0;
  for (int record = 0; record < 525600; ++record) {
    sum.add(splitFlow(0.1));
    naive += 0.1 / 60.0;
  }
  EXPECT_EQ(sum.scaled(1, 60), 876.0);
  EXPECT_NE(naive, 876.0);
  EXPECT_EQ(sum.tenths(), 525600);
  EXPECT_FALSE(sum.hasRest());
}

TEST(ExactSum, ScaledRoundsOnceToTheNearest) {
  ExactSum sum;
  sum.add(splitFlow(12.3));
  sum.add(splitFlow(0.1));
  // 12.4 x 6 / 60 = 1.24: the double nearest to 1.24, not 12.4 / 60 x 6 rounded twice.
  EXPECT_EQ(sum.scaled(6, 60), 1.24);
  EXPECT_EQ(sum.value(), 12.4);
}

TEST(ExactSum, RestsJoinTheSumAndLeaveItExact) {
  ExactSum sum;
  sum.add(splitFlow(240.0));
  sum.add(splitFlow(1.0 / 3.0));
  EXPECT_TRUE(sum.hasRest());
  EXPECT_NEAR(sum.value(), 240.0 + 1.0 / 3.0, 1e-12);
  sum.add(splitFlow(0.05));
  sum.subtract(splitFlow(1.0 / 3.0));
  sum.subtract(splitFlow(0.05));
  EXPECT_FALSE(sum.hasRest());
  EXPECT_EQ(sum.value(), 240.0);
}

TEST(ExactSum, ComparesExactlyWithoutRests) {
  ExactSum a;
  ExactSum b;
  a.add(splitFlow(0.1));
  a.add(splitFlow(0.2));
  b.add(splitFlow(0.3));
  EXPECT_FALSE(a.isLess(b));
  EXPECT_FALSE(b.isLess(a));
  b.add(splitFlow(0.1));
  EXPECT_TRUE(a.isLess(b));
  a.add(splitFlow(0.15));  // a rest: compared by value
  EXPECT_TRUE(b.isLess(a));
}

}  // namespace
