// Numbers as text: integers, and reals rounded half away from zero to the shown places with at
// most 11 significant digits, checked on the program's own values and against exact decimals.
#include "numbers/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "numbers/number_parse.h"

namespace {

TEST(FormatInteger, DigitsSignAndWidth) {
  const struct {
    std::int32_t n;
    int width;
    const char* text;
  } cases[] = {
      {300, 4, " 300"},
      {0, 4, "   0"},
      {-100, 4, "-100"},
      {12800, 4, "12800"},
      {300, 0, "300"},
      {6, 0, "6"},
      {-7, 3, " -7"},
      {2147483647, 0, "2147483647"},
      {-2147483647 - 1, 12, " -2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatInteger(c.n, c.width).view(), c.text) << c.n;
}

Real48 real(const char* text) {
  ParsedReal parsed = parseReal(text);
  EXPECT_TRUE(parsed.ok) << text;
  return parsed.value;
}

struct RealCase {
  const char* value;
  int width;
  int decimals;
  const char* text;
};

TEST(FormatReal, TheProgramsRecordsTotalsAndPercentages) {
  const RealCase cases[] = {
      // Records at time scale 1 or 6 and at time scale 60.
      {"0", 6, 0, "     0"},
      {"0", 7, 1, "    0.0"},
      {"300", 6, 0, "   300"},
      {"300", 7, 1, "  300.0"},
      {"12.34", 6, 0, "    12"},
      {"12.34", 7, 1, "   12.3"},
      {"12.25", 6, 0, "    12"},
      {"12.25", 7, 1, "   12.3"},
      {"12.5", 6, 0, "    13"},
      {"12.5", 7, 1, "   12.5"},
      {"25.5", 6, 0, "    26"},
      {"25.5", 7, 1, "   25.5"},
      {"-2.5", 6, 0, "    -3"},
      {"-2.5", 7, 1, "   -2.5"},
      {"-0.04", 6, 0, "    -0"},
      {"-0.04", 7, 1, "   -0.0"},
      {"-0.4", 0, 0, "-0"},
      {"999999.4", 6, 0, "999999"},
      {"99999.94", 6, 0, "100000"},  // rounds up: 0.94 is more than a half
      {"99999.94", 7, 1, "99999.9"},
      // The year's total and the progress percentage.
      {"109500", 6, 0, "109500"},
      {"1825", 6, 0, "  1825"},
      {"109499.5", 6, 0, "109500"},
      {"1234567.6", 6, 0, "1234568"},
      {"10", 2, 0, "10"},
      {"100", 2, 0, "100"},
      {"5", 2, 0, " 5"},
      // Eleven significant digits at most; the positions behind them show 0.
      {"123456789012", 0, 0, "123456789010"},
      {"99999999999.5", 0, 0, "100000000000"},
      {"99999999999.5", 0, 1, "100000000000.0"},
      {"12345678901.25", 0, 1, "12345678901.0"},
      {"1234567890.25", 0, 1, "1234567890.3"},
      {"-123456789012", 0, 0, "-123456789010"},
      // Ties at one decimal go away from zero; what lies under a tie does not.
      {"0.25", 0, 1, "0.3"},
      {"-0.75", 0, 1, "-0.8"},
      {"0.5", 0, 0, "1"},
      {"0.49999999999", 0, 0, "0"},
      {"9.96", 0, 1, "10.0"},
      // The ends of the range.
      {"1.7014118346E38", 0, 0, "170141183460000000000000000000000000000"},
      {"1.7014118346E38", 0, 1, "170141183460000000000000000000000000000.0"},
      {"3e-39", 0, 1, "0.0"},
      {"-3e-39", 4, 0, "  -0"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(formatReal(real(c.value), c.width, c.decimals).view(), c.text)
        << c.value << " width " << c.width << " decimals " << c.decimals;
  }
  EXPECT_EQ(formatReal(Real48{kRealLargest}, 0, 0).view(),
            "170141183460000000000000000000000000000");
  EXPECT_EQ(formatReal(Real48{-kRealSmallest}, 0, 1).view(), "-0.0");
}

// The reference: the C library prints the exact decimal of a double; it is rounded here on
// the digit string, as on paper.
std::string referenceFormat(double x, int decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.200f", std::fabs(x));
  std::string text(buffer);
  std::size_t point = text.find('.');
  // One leading 0 takes a carry; digits[i] is the digit of 10^(integerCount - 1 - i).
  std::string digits = "0" + text.substr(0, point) + text.substr(point + 1);
  int integerCount = static_cast<int>(point) + 1;
  auto roundedAt = [&](int power) {
    std::string result = digits;
    auto keep = static_cast<std::size_t>(integerCount - power);
    bool up = result[keep] >= '5';
    for (std::size_t i = keep; i < result.size(); ++i) result[i] = '0';
    for (std::size_t i = keep; up && i-- > 0;) {
      up = result[i] == '9';
      result[i] = up ? '0' : static_cast<char>(result[i] + 1);
    }
    return result;
  };
  auto firstNonZero = [](const std::string& d) {
    return static_cast<int>(d.find_first_not_of('0'));
  };
  std::string shown = roundedAt(-decimals);
  int first = firstNonZero(shown);
  int lastShown = integerCount - 1 + decimals;
  if (first >= 0 && lastShown - first + 1 > 11)
    shown = roundedAt(integerCount - 1 - firstNonZero(digits) - 10);
  std::string integerPart = shown.substr(0, static_cast<std::size_t>(integerCount));
  integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size() - 1));
  std::string result = (x < 0 ? "-" : "") + integerPart;
  if (decimals > 0) result += "." + shown.substr(static_cast<std::size_t>(integerCount), decimals);
  return result;
}

double randomReal(std::mt19937_64& random, int minExponent, int maxExponent) {
  std::uint64_t significand = (random() >> 24) | (std::uint64_t{1} << 39);
  int exponent = std::uniform_int_distribution<int>(minExponent, maxExponent)(random);
  double magnitude = std::ldexp(static_cast<double>(significand), exponent - 39);
  return random() & 1 ? -magnitude : magnitude;
}

// Random values of every size, values with few bits (ties at the last shown place are exact
// there) and values of 11 and 12 digits, where the significant-digit limit starts.
TEST(FormatRealSweep, RandomValuesMatchTheExactDecimal) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 60000; ++i) {
    double x = 0.0;
    switch (i % 4) {
      case 0:
        x = randomReal(random, -128, 126);
        break;
      case 1:
        x = randomReal(random, -8, 45);
        break;
      case 2:
        x = static_cast<double>(random() % 4000001) / 4 - 500000;
        break;
      default:
        x = std::round(randomReal(random, 33, 39)) + static_cast<double>(random() % 4) / 4;
    }
    for (int decimals : {0, 1}) {
      ASSERT_EQ(formatReal(Real48{x}, 0, decimals).view(), referenceFormat(x, decimals))
          << std::hexfloat << x << " decimals " << decimals;
    }
  }
}

}  // namespace
