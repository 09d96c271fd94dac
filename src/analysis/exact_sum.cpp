// Splitting flows into tenths and rests, and the exact sums built from them.
#include "analysis/exact_sum.h"

#include <cmath>

namespace {

constexpr double kLargestTenths = 0x1p36;
// Half a unit in the last place of the real type's 40-bit significand, with room for the
// rounding of the multiplication by ten.
constexpr double kTenthsTolerance = 0x1p-38;
// Below this, an integer converts to a double without rounding.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;

// The whole number nearest to x, ties to even, as std::nearbyint gives it in the default
// rounding mode, for |x| below 2^51; for larger x, a value within 2 of it. Adding 1.5 x 2^52
// leaves no bits below the units, and taking it away again is exact. Inline, where nearbyint is
// a call into the maths library for every record that draws, in every profile's figures.
double nearestWhole(double x) {
  constexpr double kUnitsLast = 0x1.8p52;
  return (x + kUnitsLast) - kUnitsLast;
}

}  // namespace

FlowParts splitFlow(double flow) {
  if (flow == 0.0) return {};
  double scaled = flow * 10.0;
  double nearest = nearestWhole(scaled);
  if (std::fabs(nearest) < kLargestTenths &&
      std::fabs(scaled - nearest) <= std::fabs(nearest) * kTenthsTolerance) {
    return {static_cast<std::int64_t>(nearest), 0.0};
  }
  return {0, flow};
}

double ExactSum::scaled(std::int64_t numerator, std::int64_t denominator) const {
  std::int64_t bottom = denominator * 10;
  std::int64_t magnitude = tenths_ < 0 ? -tenths_ : tenths_;
  std::int64_t factor = numerator < 0 ? -numerator : numerator;
  double tenthsPart = 0.0;
  if ((factor == 0 || magnitude < kExactInDouble / factor) && bottom < kExactInDouble) {
    // One correctly rounded division: the nearest double to the exact figure.
    tenthsPart = static_cast<double>(tenths_ * numerator) / static_cast<double>(bottom);
  } else {
    tenthsPart = static_cast<double>(static_cast<long double>(tenths_) * numerator / bottom);
  }
  if (restTerms_ == 0) return tenthsPart;
  return static_cast<double>(tenthsPart + rest_ * numerator / denominator);
}
