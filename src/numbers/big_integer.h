// A fixed-size unsigned big integer for the exact paths of number conversion: decimal text to
// a real near a rounding boundary, and the full digits of a real when it is written out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class BigInteger {
 public:
  // 1536 bits: the largest operand of the conversions (about 700 bits) fits with room.
  static constexpr std::size_t kLimbs = 48;

  BigInteger() = default;
  explicit BigInteger(std::uint64_t value);

  bool isZero() const { return size_ == 0; }
  // this = this * factor + addend.
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend);
  void multiplyByPowerOfFive(int exponent);
  void shiftLeft(int bits);
  // this = this / divisor; returns the remainder. The divisor must not be zero.
  std::uint32_t divideSmall(std::uint32_t divisor);

  // -1, 0 or 1 as a is less than, equal to or greater than b.
  friend int compare(const BigInteger& a, const BigInteger& b);

 private:
  void trim();

  std::array<std::uint32_t, kLimbs> limbs_{};  // least significant first
  std::size_t size_ = 0;                       // limbs in use; no leading zero limb
};
