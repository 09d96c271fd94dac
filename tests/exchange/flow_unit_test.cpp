// Flow units and the numbers of exported files: the decimal a flow stands for, converted in
// doubles and written in the shortest text that reads back to the same double.
#include "exchange/flow_unit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

#include "exchange/shortest_number.h"
#include "numbers/number_parse.h"

namespace {

Real48 real(const char* text) {
  return parseReal(text).value;
}

TEST(FlowUnit, NamesAndConversions) {
  const struct {
    const char* text;
    FlowUnit unit;
    const char* column;
    double sixtyLitresPerHour;
  } cases[] = {
      {"l/h", FlowUnit::litresPerHour, "l_per_h", 60},
      {"l/min", FlowUnit::litresPerMinute, "l_per_min", 1},
      {"l/s", FlowUnit::litresPerSecond, "l_per_s", 1.0 / 60},
      {"kg/s", FlowUnit::kilogramsPerSecond, "kg_per_s", 1.0 / 60},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(parseFlowUnit(c.text), c.unit) << c.text;
    EXPECT_EQ(unitText(c.unit), c.text);
    EXPECT_EQ(unitColumnText(c.unit), c.column);
    EXPECT_EQ(flowInUnit(Real48{60}, c.unit), c.sixtyLitresPerHour) << c.text;
  }
  EXPECT_EQ(flowInUnit(real("12.3"), FlowUnit::litresPerSecond), 12.3 / 3600);
  for (const char* text : {"", "L/h", "l/hour", "m3/s", "kg/h", "l/h "}) {
    EXPECT_FALSE(parseFlowUnit(text)) << text;
  }
}

TEST(ShortestNumber, Texts) {
  EXPECT_EQ(shortestText(240).view(), "240");
  EXPECT_EQ(shortestText(1.0 / 60).view(), "0.016666666666666666");
  EXPECT_EQ(shortestText(-0.0).view(), "0");
  EXPECT_EQ(shortestText(-2.5).view(), "-2.5");
  EXPECT_EQ(shortestText(1e-7).view(), "1e-07");
  EXPECT_EQ(wholeNumberText(31536000).view(), "31536000");
  EXPECT_EQ(wholeNumberText(0).view(), "0");
}

TEST(ShortestNumber, DecimalOfARealIsWhatTheProfileSaid) {
  const struct {
    const char* profileText;
    double decimal;
  } cases[] = {{"12.3", 12.3}, {"0.1", 0.1},   {"-3", -3},       {"0", 0},
               {"1.5E2", 150}, {"240.0", 240}, {"1E-30", 1e-30}, {"123456.7", 123456.7}};
  for (const auto& c : cases) {
    EXPECT_EQ(decimalDouble(real(c.profileText)), c.decimal) << c.profileText;
  }
}

// Any real: its decimal's shortest text reads back as the same real, and larger reals never get
// a smaller decimal.
TEST(ShortestNumber, DecimalsReadBackAndKeepTheOrder) {
  std::mt19937_64 random(60);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-120, 120);
  for (int round = 0; round < 20000; ++round) {
    double raw = std::ldexp(mantissa(random), exponent(random));
    Real48 x = roundToReal(raw, 0.0).value;
    Real48 next = addReal(x, Real48{std::ldexp(x.value, -39)}).value;  // the next real up
    double decimal = decimalDouble(x);
    ShortestText text = shortestText(decimal);
    ParsedReal back = parseReal(text.view());
    ASSERT_TRUE(back.ok) << text.view();
    ASSERT_EQ(back.value.value, x.value) << text.view();
    ASSERT_LT(decimal, decimalDouble(next)) << text.view();
  }
}

}  // namespace
