// The integer quotients against the general arithmetic: the tenths against the decimal
// conversion, the litres per minute against the division, over every short record and random
// values of the whole range the quick path takes.
#include "numbers/small_quotients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "numbers/decimal_to_real.h"

namespace {

double decimalTenths(std::uint32_t tenths) {
  std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  return decimalToReal(text, 0).value.value;
}

TEST(SmallQuotients, TenthsAsTheDecimalConversionGivesThem) {
  // Every record "  dddd.d" and "ddddd.d" holds, then random larger numbers of tenths.
  for (std::uint32_t tenths = 1; tenths < 1000000; ++tenths) {
    ASSERT_EQ(realFromTenths(tenths).value, decimalTenths(tenths)) << tenths;
  }
  std::mt19937 random(15);
  for (int i = 0; i < 100000; ++i) {
    const auto tenths = static_cast<std::uint32_t>(random() | 1);
    ASSERT_EQ(realFromTenths(tenths).value, decimalTenths(tenths)) << tenths;
  }
  ASSERT_EQ(realFromTenths(0xFFFFFFFF).value, decimalTenths(0xFFFFFFFF));
}

void expectPerMinuteAsDivision(double flow) {
  const std::optional<Real48> quick = quickPerMinute(Real48{flow});
  ASSERT_TRUE(quick.has_value()) << flow;
  EXPECT_EQ(quick->value, divideReal(Real48{flow}, realFromInteger(60)).value.value) << flow;
}

TEST(SmallQuotients, PerMinuteAsTheDivisionGivesIt) {
  for (int flow = 1; flow < 70000; ++flow) expectPerMinuteAsDivision(flow);
  for (std::uint32_t tenths = 1; tenths < 70000; ++tenths) {
    expectPerMinuteAsDivision(realFromTenths(tenths).value);
  }
  // Random values of the type (40 significant bits) across the exponents taken.
  std::mt19937_64 random(60);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t significand = (random() >> 24) | (std::uint64_t{1} << 39);
    const int exponent = static_cast<int>(random() % 181) - 90;
    expectPerMinuteAsDivision(std::ldexp(static_cast<double>(significand), exponent - 39));
  }
  // The largest significands, whose quotients round up to the next power of two.
  for (std::uint64_t below = 0; below < 64; ++below) {
    expectPerMinuteAsDivision(
        std::ldexp(static_cast<double>((std::uint64_t{1} << 40) - 1 - below), -20));
  }
}

TEST(SmallQuotients, PerMinuteLeavesTheRestToTheDivision) {
  for (double flow : {0.0, -0.0, -1.0, -240.5, 0x1p-91, 0x1p91, 0x1.fffffffffep126,
                      1.0 + 0x1p-52 /* not a value of the type */}) {
    EXPECT_FALSE(quickPerMinute(Real48{flow}).has_value()) << flow;
  }
  EXPECT_TRUE(quickPerMinute(Real48{0x1p-90}).has_value());
  EXPECT_TRUE(quickPerMinute(Real48{0x1.fffffffffep90}).has_value());
}

}  // namespace
