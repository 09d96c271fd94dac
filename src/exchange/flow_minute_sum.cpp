// The exact sum in fixed point: each real is a 40-bit whole number times a power of two no lower
// than 2^-167, so it lands on the fixed point's bits without rounding.
#include "exchange/flow_minute_sum.h"

#include <bit>
#include <cassert>
#include <cmath>

namespace {

constexpr int kUnitExponent = -167;  // the value of the lowest bit
constexpr int kSignificandBits = 40;
constexpr int kDoubleBits = 53;

using Limbs = FlowMinuteSum::Limbs;

std::uint32_t limbAt(const Limbs& limbs, std::size_t index) {
  return index < limbs.size() ? limbs[index] : 0;
}

// Adds (or subtracts) the three-limb number `part` at limb `first`, carrying to the top.
void addAt(Limbs& limbs, std::size_t first, const std::uint32_t (&part)[3], bool subtract) {
  std::uint64_t carry = 0;
  for (std::size_t i = first; i < limbs.size(); ++i) {
    std::uint64_t piece = i - first < 3 ? part[i - first] : 0;
    if (i - first >= 3 && carry == 0) break;
    if (subtract) {
      std::uint64_t taken = piece + carry;
      carry = taken > limbs[i] ? 1 : 0;
      limbs[i] = static_cast<std::uint32_t>(limbs[i] - taken);
    } else {
      std::uint64_t sum = limbs[i] + piece + carry;
      limbs[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
  }
}

void negate(Limbs& limbs) {
  std::uint64_t carry = 1;
  for (std::uint32_t& limb : limbs) {
    std::uint64_t sum = std::uint64_t{static_cast<std::uint32_t>(~limb)} + carry;
    limb = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
}

// The position of the highest set bit; -1 when all are zero.
int highestBit(const Limbs& limbs) {
  for (int i = static_cast<int>(limbs.size()) - 1; i >= 0; --i) {
    if (limbs[i] != 0) return 32 * i + 31 - std::countl_zero(limbs[i]);
  }
  return -1;
}

// The 53 bits from bit `start` upwards.
std::uint64_t bitsFrom(const Limbs& limbs, int start) {
  auto index = static_cast<std::size_t>(start / 32);
  int offset = start % 32;
  std::uint64_t low = limbAt(limbs, index) | std::uint64_t{limbAt(limbs, index + 1)} << 32;
  std::uint64_t high = limbAt(limbs, index + 2);
  std::uint64_t bits = low >> offset;
  if (offset != 0) bits |= high << (64 - offset);
  return bits & ((std::uint64_t{1} << kDoubleBits) - 1);
}

}  // namespace

void FlowMinuteSum::add(Real48 value, std::uint32_t minutes) {
  assert(minutes < kMaxMinutes);
  if (value.value == 0.0 || minutes == 0) return;
  int exponent = 0;
  double fraction = std::frexp(std::fabs(value.value), &exponent);
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
  int shift = exponent - kSignificandBits - kUnitExponent;
  assert(shift >= 0);
  std::uint64_t product = significand * minutes;  // below 2^64
  int offset = shift % 32;
  std::uint64_t low = product << offset;
  std::uint64_t high = offset == 0 ? 0 : product >> (64 - offset);
  const std::uint32_t part[3] = {static_cast<std::uint32_t>(low),
                                 static_cast<std::uint32_t>(low >> 32),
                                 static_cast<std::uint32_t>(high)};
  addAt(limbs_, static_cast<std::size_t>(shift / 32), part, value.value < 0.0);
}

RealResult FlowMinuteSum::quotient(std::uint32_t divisor) const {
  assert(divisor != 0);
  Limbs magnitude = limbs_;
  bool negative = (magnitude.back() >> 31) != 0;
  if (negative) negate(magnitude);
  std::uint64_t remainder = 0;
  for (std::size_t i = magnitude.size(); i-- > 0;) {
    std::uint64_t current = remainder << 32 | magnitude[i];
    magnitude[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  int top = highestBit(magnitude);
  if (top < 0) return RealResult{};  // below the unit, far below the smallest real
  // The leading 53 bits, the rest cut off: the value lies at or beyond them in magnitude. Where
  // they show a midpoint of the type, the value reaches or passes it and rounds away from zero,
  // as a tie does; so what was cut never changes the result.
  int start = top < kDoubleBits ? 0 : top - (kDoubleBits - 1);
  double leading =
      std::ldexp(static_cast<double>(bitsFrom(magnitude, start)), start + kUnitExponent);
  if (negative) leading = -leading;
  return roundToReal(leading, 0.0);
}
