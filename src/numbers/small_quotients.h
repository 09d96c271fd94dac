// Quotients by 5 and 15 (times a power of two), rounded to the real type by the floating-point
// division alone: the tenths of a record (tenths / 10) and a flow's litres per minute (flow /
// 60), without the remainder and the check for a tie that the general division needs.
//
// Why the quotient's double suffices: a quotient by 5 or 15 that is not exact repeats its
// binary places every four (1/5 = 0.0011 0011..., 1/15 = 0.0001 0001...), and no four-place
// pattern but 0000 and 1111 makes thirteen places of 1000000000000 or 0111111111111. The
// thirteen places that the type drops from the double are therefore never half a unit nor
// within the double's last place of it: rounding the double rounds as the exact quotient would.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "numbers/real48.h"

namespace small_quotients_detail {

// The quotient's double rounded to the type; the quotient is never a tie (see above).
inline Real48 roundedToReal(double quotient) {
  using real48_detail::kDroppedMask;
  using real48_detail::kHalfUnit;
  const auto bits = std::bit_cast<std::uint64_t>(quotient);
  return Real48{std::bit_cast<double>((bits + kHalfUnit) & ~kDroppedMask)};
}

}  // namespace small_quotients_detail

// tenths / 10, exactly as the decimal conversion gives it; tenths above zero.
inline Real48 realFromTenths(std::uint32_t tenths) {
  return small_quotients_detail::roundedToReal(static_cast<double>(tenths) / 10.0);
}

// flow / 60, exactly as divideReal gives it, for a value of the type between 2^-90 and 2^90;
// nothing otherwise (the caller then divides).
inline std::optional<Real48> quickPerMinute(Real48 flow) {
  const auto bits = std::bit_cast<std::uint64_t>(flow.value);
  const int exponent = static_cast<int>(bits >> 52) - 1023;  // the sign bit makes it large
  if (exponent < -90 || exponent > 90 || (bits & real48_detail::kDroppedMask) != 0) {
    return std::nullopt;
  }
  return small_quotients_detail::roundedToReal(flow.value / 60.0);
}
