// The year's litres counted in units of their last place.
#include "superposition/flow_units.h"

#include <cmath>

namespace {

// The real type's significand has 40 bits: the last place of a value in [2^e, 2^(e+1)) is
// 2^(e-39).
constexpr int kSignificandBits = 40;

}  // namespace

double lastPlaceOf(Real48 positive) {
  int exponent = 0;
  std::frexp(positive.value, &exponent);  // in [2^(exponent-1), 2^exponent)
  return std::ldexp(1.0, exponent - kSignificandBits);
}

void FlowUnits::setPlace(double place) {
  if (place == place_) return;
  place_ = place;
  ofTabledFlow_.fill(kNotYetKnown);
}

std::uint64_t FlowUnits::ofValue(std::uint32_t flow) const {
  const double value = litresPerMinuteOf(Real48{static_cast<double>(flow)}).value.value;
  // Both are powers of two apart from the value's significand: the quotient is exact.
  const double inUnits = value / place_;
  if (!(inUnits < static_cast<double>(kBinadeUnits))) return kBinadeUnits;
  const auto whole = static_cast<std::uint64_t>(inUnits);
  const double fraction = inUnits - static_cast<double>(whole);  // exact
  return whole + (fraction >= 0.5 ? 1 : 0);
}
