// Rounding for reading: the 15 significant digits of a double, then half away from zero.
#include "reports/figure_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSignificantDigits = 15;

// The digits of |x| in units of 10^-decimals, rounded half away from zero.
std::string roundedUnits(double magnitude, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);
  // buffer holds "d.dddddddddddddde+XX": the digits and the power of ten of the first one.
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, kSignificantDigits - 1);
  const int exponent = std::atoi(buffer + kSignificantDigits + 2);
  const int kept = exponent + decimals + 1;  // digits at or above the last place shown
  if (kept <= 0) return kept == 0 && digits[0] >= '5' ? "1" : "0";
  if (kept >= kSignificantDigits) return digits + std::string(kept - kSignificantDigits, '0');
  std::string units = digits.substr(0, kept);
  if (digits[kept] >= '5') {
    int i = kept - 1;
    while (i >= 0 && units[i] == '9') units[i--] = '0';
    if (i < 0) {
      units.insert(units.begin(), '1');
    } else {
      ++units[i];
    }
  }
  return units;
}

}  // namespace

std::string roundedText(std::optional<double> x, int decimals) {
  if (!x || !std::isfinite(*x)) return "-";
  std::string units = roundedUnits(std::fabs(*x), decimals);
  const bool zero = units.find_first_not_of('0') == std::string::npos;
  if (units.size() < static_cast<std::size_t>(decimals) + 1) {
    units.insert(0, decimals + 1 - units.size(), '0');
  }
  std::string text = (*x < 0 && !zero) ? "-" : "";
  text += units.substr(0, units.size() - decimals);
  if (decimals > 0) text += "." + units.substr(units.size() - decimals);
  return text;
}

std::string shortText(std::optional<double> x, int decimals) {
  std::string text = roundedText(x, decimals);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string dayTimeText(const std::optional<RecordTime>& time) {
  if (!time) return "-";
  return std::to_string(time->day) + " " + clockText(time->minuteOfDay);
}
