// The year's litres counted in units of their last place. Within one binade of the real type
// (between two powers of two) every value is a multiple of that place, so adding a value of
// litres per minute rounds only that value, to the place: a block's values then add up as
// whole numbers of units, in any order, to exactly what adding them one by one gives, as long
// as the total stays within the binade.
#pragma once

#include <array>
#include <cstdint>

#include "numbers/real48.h"
#include "superposition/litres_per_minute.h"

// A binade holds this many units: from 2^39 (its power of two) up to 2^40 (the next).
inline constexpr std::uint64_t kBinadeUnits = std::uint64_t{1} << 40;

// The last place of a positive value of the type.
double lastPlaceOf(Real48 positive);

// The units of one place that whole flows' litres per minute add to a positive running total.
class FlowUnits {
 public:
  double place() const { return place_; }
  void setPlace(double place);

  // The units by which adding a whole flow's litres per minute (flow / 60 rounded to the type)
  // raises a total whose last place is place(): the value rounded to the place, a half upwards
  // (the total is positive, and its ties go away from zero). kBinadeUnits when the value alone
  // is that large.
  std::uint64_t ofFlow(std::uint32_t flow) {
    if (flow < kTabledFlows) {
      std::uint64_t& units = ofTabledFlow_[flow];
      if (units == kNotYetKnown) units = ofValue(flow);
      return units;
    }
    return ofValue(flow);
  }

 private:
  static constexpr std::uint32_t kTabledFlows = 4096;
  static constexpr std::uint64_t kNotYetKnown = ~std::uint64_t{0};

  std::uint64_t ofValue(std::uint32_t flow) const;

  double place_ = 0.0;
  // The units of the whole flows below kTabledFlows, found when first asked for at a place.
  std::array<std::uint64_t, kTabledFlows> ofTabledFlow_{};
};
