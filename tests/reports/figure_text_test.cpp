// Figures rounded for reading: half away from zero on 15 significant digits, as a spreadsheet.
#include "reports/figure_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RoundedText, HalfAwayFromZeroAsShown) {
  const struct {
    std::optional<double> x;
    int decimals;
    const char* text;
  } cases[] = {
      {109500.0, 0, "109500"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.15, 1, "0.2"},  // 0.1499999... in binary, 0.15 to 15 digits
      {1.005, 2, "1.01"},
      {0.05, 1, "0.1"},
      {0.049, 1, "0.0"},
      {-0.04, 1, "0.0"},  // no minus sign on a zero
      {-0.06, 1, "-0.1"},
      {999.95, 1, "1000.0"},
      {9.96, 0, "10"},
      {0.4, 0, "0"},
      {0.5, 0, "1"},
      {0.0, 2, "0.00"},
      {12.345678, 2, "12.35"},
      {1201.5 * 1.163 * 50 / 1000, 2, "69.87"},
      {1e20, 0, "100000000000000000000"},
      {0.001234, 3, "0.001"},
      {std::nullopt, 1, "-"},
      {std::numeric_limits<double>::infinity(), 1, "-"},
  };
  // The message prints -1 for a nullopt value so a failing case can still be told apart.
  for (const auto& c : cases) {
    EXPECT_EQ(roundedText(c.x, c.decimals), c.text) << (c.x ? *c.x : -1) << " " << c.decimals;
  }
}

// Trailing zeros are dropped after rounding: 3.0118 at two decimals is 3.01, 365.0 keeps no point,
// and -0.001 rounds to a zero with no sign.
TEST(ShortText, NoTrailingZeros) {
  EXPECT_EQ(shortText(365.0, 2), "365");
  EXPECT_EQ(shortText(3.0118, 2), "3.01");
  EXPECT_EQ(shortText(12.5, 2), "12.5");
  EXPECT_EQ(shortText(-0.001, 2), "0");
  EXPECT_EQ(shortText(std::nullopt, 2), "-");
}

TEST(DayTimeText, DayAndClock) {
  // 7 * 60 + 6 = 426 minutes into day 2 prints as 07:06, with the hour padded to two digits.
  EXPECT_EQ(dayTimeText(RecordTime{2, 7 * 60 + 6}), "2 07:06");
  // 1439 is the last minute of a day, 23:59.
  EXPECT_EQ(dayTimeText(RecordTime{365, 1439}), "365 23:59");
  EXPECT_EQ(dayTimeText(std::nullopt), "-");
}

}  // namespace
