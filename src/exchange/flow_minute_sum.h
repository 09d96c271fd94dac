// An exact sum of flows times minutes, divided once and rounded once to the real type: the
// means of resampled records and the volumes of a profile lose nothing on the way.
#pragma once

#include <array>
#include <cstdint>

#include "numbers/real48.h"

class FlowMinuteSum {
 public:
  static constexpr std::uint32_t kMaxMinutes = std::uint32_t{1} << 24;
  // Two's complement fixed point in 32-bit limbs, least significant first. The unit is 2^-167,
  // the lowest bit of the smallest real; 384 bits hold 2^65 products of the largest real with
  // kMaxMinutes, far beyond any profile.
  using Limbs = std::array<std::uint32_t, 12>;

  // Adds value x minutes exactly; minutes below kMaxMinutes.
  void add(Real48 value, std::uint32_t minutes);
  // The sum divided by the divisor (not zero), rounded to the nearest real, ties away from
  // zero. Overflow when that lies beyond the largest real; zero when below the smallest.
  RealResult quotient(std::uint32_t divisor) const;
  void clear() { limbs_.fill(0); }

 private:
  Limbs limbs_{};
};
