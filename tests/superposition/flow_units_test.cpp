// The year's litres counted in units of their last place must give exactly what adding the
// litres per minute one by one gives, ties included, and must say when a sum leaves its binade
// (where the units no longer hold).
#include "superposition/flow_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct UnitsCase {
  const char* label;
  int lowestExponent, highestExponent;  // of the running litres at the start
  std::uint32_t flowStep, largestFlow;  // flows are multiples of the step, up to the largest
  bool someLeave;                       // some runs take the total out of its binade
};

void PrintTo(const UnitsCase& c, std::ostream* out) {
  *out << c.label;
}

class FlowUnitsSums : public testing::TestWithParam<UnitsCase> {};

// Random running litres and runs of flows: whenever the units say the total stays within the
// binade, it is what the one-by-one sum gives; whenever the one-by-one sum stays within the
// binade, so do the units.
TEST_P(FlowUnitsSums, AgreeWithAddingOneByOne) {
  const UnitsCase& c = GetParam();
  FlowUnits units;
  std::mt19937_64 random(20261213);
  std::uniform_int_distribution<int> exponents(c.lowestExponent, c.highestExponent);
  std::uniform_int_distribution<std::uint64_t> significands(std::uint64_t{1} << 39,
                                                            (std::uint64_t{1} << 40) - 1);
  std::uniform_int_distribution<std::uint32_t> flows(1, c.largestFlow / c.flowStep);
  std::uniform_int_distribution<int> lengths(1, 40);
  int within = 0, left = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const int exponent = exponents(random);
    const Real48 start{std::ldexp(static_cast<double>(significands(random)), exponent - 39)};
    const double place = lastPlaceOf(start);
    ASSERT_EQ(place, std::ldexp(1.0, exponent - 39));
    units.setPlace(place);
    Real48 oneByOne = start;
    auto total = static_cast<std::uint64_t>(start.value / place);
    const int length = lengths(random);
    for (int k = 0; k < length; ++k) {
      const std::uint32_t flow = flows(random) * c.flowStep;
      const RealResult value = divideReal(Real48{static_cast<double>(flow)}, realFromInteger(60));
      oneByOne = addReal(value.value, oneByOne).value;
      total += units.ofFlow(flow);
    }
    const bool oneByOneWithin = lastPlaceOf(oneByOne) == place;
    if (total < kBinadeUnits) {
      ++within;
      EXPECT_EQ(static_cast<double>(total) * place, oneByOne.value)
          << "start " << start.value << ", " << length << " flows";
    } else {
      ++left;
      EXPECT_FALSE(oneByOneWithin) << "start " << start.value << ", " << length << " flows";
    }
  }
  // The outcomes the case is for occur.
  EXPECT_GT(within, 1000);
  if (c.someLeave) {
    EXPECT_GT(left, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowUnitsSums,
    testing::Values(
        // A year's litres of a few flats: places far below the values' own.
        UnitsCase{"SmallTotals", -4, 30, 1, 4095, true},
        // Flows beyond the table, up to the largest six-place record.
        UnitsCase{"FlowsBeyondTheTable", 10, 40, 1, 999999, true},
        // Multiples of 15 l/h are quarters of a litre per minute: at places of a quarter to two
        // litres, many values fall exactly half-way between two places.
        UnitsCase{"TiesAtTheLastPlace", 37, 40, 15, 600, false}),
    [](const testing::TestParamInfo<UnitsCase>& info) { return info.param.label; });

TEST(FlowUnits, RoundsATieUpwards) {
  FlowUnits units;
  units.setPlace(0.5);
  EXPECT_EQ(units.ofFlow(15), 1u);  // 0.25 l/min: half a place
  EXPECT_EQ(units.ofFlow(30), 1u);  // 0.5: one place
  EXPECT_EQ(units.ofFlow(45), 2u);  // 0.75: one and a half
  EXPECT_EQ(units.ofFlow(10), 0u);  // 0.1666...: less than half
  units.setPlace(2.0);
  EXPECT_EQ(units.ofFlow(15), 0u);  // the table is made anew at another place
  EXPECT_EQ(units.ofFlow(60), 1u);  // 1 l/min: half of 2, upwards
}

}  // namespace
