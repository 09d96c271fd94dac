// Dates by the standard library's civil calendar, which knows the month lengths and leap years.
#include "exchange/start_date.h"

#include <cassert>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The digits of text[first, first + count) as a number; nothing when one is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t first, std::size_t count) {
  int value = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Appends n with at least `width` digits, zeros in front.
void appendDigits(DateTimeText& text, long long n, int width) {
  char digits[24];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0 || length < width);
  while (length > 0) text.append(digits[--length]);
}

}  // namespace

std::optional<std::chrono::sys_days> parseStartDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  std::optional<int> year = digitsAt(text, 0, 4);
  std::optional<int> month = digitsAt(text, 5, 2);
  std::optional<int> day = digitsAt(text, 8, 2);
  if (!year || !month || !day || *year == 0) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{*year},
                                   std::chrono::month{static_cast<unsigned>(*month)},
                                   std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date};
}

DateTimeText localDateTime(std::chrono::sys_days start, std::int64_t seconds) {
  assert(seconds >= 0);
  std::chrono::year_month_day date{start + std::chrono::days{seconds / kSecondsPerDay}};
  std::int64_t secondOfDay = seconds % kSecondsPerDay;
  DateTimeText text;
  appendDigits(text, static_cast<int>(date.year()), 4);
  text.append('-');
  appendDigits(text, static_cast<unsigned>(date.month()), 2);
  text.append('-');
  appendDigits(text, static_cast<unsigned>(date.day()), 2);
  text.append('T');
  appendDigits(text, secondOfDay / 3600, 2);
  text.append(':');
  appendDigits(text, secondOfDay / 60 % 60, 2);
  text.append(':');
  appendDigits(text, secondOfDay % 60, 2);
  return text;
}
