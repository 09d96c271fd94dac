// Start dates as typed, and the local date and time of a step's start across month and year
// ends and leap days.
#include "exchange/start_date.h"

#include <gtest/gtest.h>

namespace {

// Only real calendar days in YYYY-MM-DD form with zero padding are accepted, from 0001 to 9999.
// 2000 is a leap year, but 1900 and 2100 are not.
TEST(StartDate, RealDaysOnly) {
  for (const char* text : {"2025-01-01", "2024-02-29", "2000-02-29", "0001-01-01", "9999-12-31",
                           "2025-04-30", "2025-12-31"}) {
    EXPECT_TRUE(parseStartDate(text)) << text;
  }
  // Refused texts include impossible days, year 0000, unpadded fields, other separators, a leading
  // blank or sign, and a time suffix.
  for (const char* text :
       {"2023-02-29", "2100-02-29",  "1900-02-29", "2025-04-31", "2025-06-31",
        "2025-13-01", "2025-00-10",  "2025-01-00", "2025-01-32", "0000-01-01",
        "2025-1-01",  "2025-01-1",   "2025/01/01", "25-01-01",   "2025-01-011",
        "",           " 2025-01-01", "2025-01-0a", "+025-01-01", "2025-01-01T00:00"}) {
    EXPECT_FALSE(parseStartDate(text)) << text;
  }
}

// The seconds are counted from midnight of the start date, and the result is printed as date and
// time without a zone. Year 1 is not a leap year, so 31 + 28 = 59 days reach March 1.
TEST(StartDate, LocalDateTimeOfAStepsStart) {
  const struct {
    const char* start;
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {"2025-01-01", 0, "2025-01-01T00:00:00"},
      {"2025-01-01", 360, "2025-01-01T00:06:00"},
      {"2025-04-30", 86399, "2025-04-30T23:59:59"},
      {"2025-04-30", 86400, "2025-05-01T00:00:00"},
      {"2024-01-31", 86400 + 3661, "2024-02-01T01:01:01"},
      {"2024-12-31", 86400, "2025-01-01T00:00:00"},
      {"2024-12-31", 23 * 3600 + 54 * 60, "2024-12-31T23:54:00"},
      {"2024-02-28", 86400, "2024-02-29T00:00:00"},
      {"2024-02-28", 2 * 86400, "2024-03-01T00:00:00"},
      {"2023-02-28", 86400, "2023-03-01T00:00:00"},
      {"2000-02-28", 86400, "2000-02-29T00:00:00"},
      {"2100-02-28", 86400, "2100-03-01T00:00:00"},
      {"2024-01-01", 365 * 86400, "2024-12-31T00:00:00"},  // a leap year has 366 days
      {"2025-01-01", 365 * 86400, "2026-01-01T00:00:00"},
      {"2025-01-01", 3652LL * 86400 + 60, "2035-01-01T00:01:00"},  // ten years, two leap days
      {"0001-01-01", 59 * 86400, "0001-03-01T00:00:00"},
  };
  for (const auto& c : cases) {
    // ASSERT stops this case before *start is read if the date is refused.
    std::optional<std::chrono::sys_days> start = parseStartDate(c.start);
    ASSERT_TRUE(start) << c.start;
    EXPECT_EQ(localDateTime(*start, c.seconds).view(), std::string_view(c.text))
        << c.start << " + " << c.seconds;
  }
}

}  // namespace
