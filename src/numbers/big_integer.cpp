// Fixed-size unsigned big integer: the few operations the exact conversions need.
#include "numbers/big_integer.h"

#include <cassert>

// Splits the value into a low and a high 32-bit limb, and trim drops zero high limbs: 5 gives one
// limb, and 0 gives none, so isZero holds.
BigInteger::BigInteger(std::uint64_t value) {
  limbs_[0] = static_cast<std::uint32_t>(value);
  limbs_[1] = static_cast<std::uint32_t>(value >> 32);
  size_ = 2;
  trim();
}

void BigInteger::trim() {
  while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
}

void BigInteger::multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
  // Seeding the carry with the addend folds the addition into the multiply's carry chain; on a
  // zero value the loop is skipped and the addend becomes the only limb.
  std::uint64_t carry = addend;
  for (std::size_t i = 0; i < size_; ++i) {
    std::uint64_t product = static_cast<std::uint64_t>(limbs_[i]) * factor + carry;
    limbs_[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    assert(size_ < kLimbs);
    limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
  trim();
}

void BigInteger::multiplyByPowerOfFive(int exponent) {
  constexpr std::uint32_t kFiveTo13 = 1220703125;  // the largest power of five in 32 bits
  // Exponent 15 gives one factor of 5^13, then rest is 25.
  for (; exponent >= 13; exponent -= 13) multiplyAdd(kFiveTo13, 0);
  std::uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= 5;
  multiplyAdd(rest, 0);
}

void BigInteger::shiftLeft(int bits) {
  if (size_ == 0 || bits == 0) return;
  std::size_t limbShift = static_cast<std::size_t>(bits) / 32;
  int bitShift = bits % 32;
  assert(size_ + limbShift + 1 <= kLimbs);
  // Cleared first because the loop ORs high bits into the limb above each target.
  limbs_[size_ + limbShift] = 0;
  // Runs from the top limb down so each limb is read before a lower source overwrites it.
  for (std::size_t i = size_; i-- > 0;) {
    std::uint64_t wide = static_cast<std::uint64_t>(limbs_[i]) << bitShift;
    limbs_[i + limbShift + 1] |= static_cast<std::uint32_t>(wide >> 32);
    limbs_[i + limbShift] = static_cast<std::uint32_t>(wide);
  }
  for (std::size_t i = 0; i < limbShift; ++i) limbs_[i] = 0;
  size_ += limbShift + 1;
  trim();
}

std::uint32_t BigInteger::divideSmall(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  // The remainder stays below the divisor, so each quotient limb fits 32 bits.
  for (std::size_t i = size_; i-- > 0;) {
    std::uint64_t current = (remainder << 32) | limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  trim();
  return static_cast<std::uint32_t>(remainder);
}

int compare(const BigInteger& a, const BigInteger& b) {
  // With no leading zero limbs, more limbs always means a larger value.
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  for (std::size_t i = a.size_; i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}
