// Integers and fixed-point reals as text. A real is written from its exact decimal digits, so
// rounding to the shown places is exact over the whole range of the type.
#include "numbers/number_format.h"

#include <array>
#include <cassert>
#include <cmath>

#include "numbers/big_integer.h"

namespace {

constexpr int kSignificantDigits = 11;
// Digit positions as powers of ten: the smallest real (2^-128, 40-bit significand) ends at
// 10^-167; the largest has 39 integer digits, and rounding may carry into one more.
constexpr int kLowestPosition = -170;
constexpr int kHighestPosition = 40;
constexpr int kNoDigit = kLowestPosition - 1;
[[maybe_unused]] constexpr int kMaxDecimals = 20;  // checked by an assert only

// digits[p - kLowestPosition] is the decimal digit of 10^p.
using DecimalDigits = std::array<std::uint8_t, kHighestPosition - kLowestPosition + 1>;

std::uint8_t& digitAt(DecimalDigits& digits, int position) {
  return digits[static_cast<std::size_t>(position - kLowestPosition)];
}

// The highest position holding a non-zero digit; kNoDigit for zero.
int leadingPosition(DecimalDigits& digits) {
  for (int p = kHighestPosition; p >= kLowestPosition; --p) {
    if (digitAt(digits, p) != 0) return p;
  }
  return kNoDigit;
}

// The exact decimal digits of a magnitude of the type: m x 2^e is m x 5^-e / 10^-e when e < 0.
void exactDigits(double magnitude, DecimalDigits& digits) {
  digits.fill(0);
  if (magnitude == 0.0) return;
  int binaryExponent = 0;
  double fraction = std::frexp(magnitude, &binaryExponent);
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  binaryExponent -= 53;
  // Without its trailing zero bits the significand has at most 40 bits, and the digits of
  // the smallest real end at 10^-167.
  for (; significand % 2 == 0; significand /= 2) ++binaryExponent;
  BigInteger value(significand);
  int position = 0;
  if (binaryExponent >= 0) {
    value.shiftLeft(binaryExponent);
  } else {
    value.multiplyByPowerOfFive(-binaryExponent);
    position = binaryExponent;
  }
  constexpr std::uint32_t kChunk = 1000000000;  // nine digits at a time
  for (; !value.isZero(); position += 9) {
    std::uint32_t chunk = value.divideSmall(kChunk);
    for (int i = 0; i < 9; ++i, chunk /= 10) {
      if (chunk == 0) break;
      assert(position + i >= kLowestPosition && position + i <= kHighestPosition);
      digitAt(digits, position + i) = static_cast<std::uint8_t>(chunk % 10);
    }
  }
}

// Rounds to a multiple of 10^position, a half going up in magnitude.
void roundAt(DecimalDigits& digits, int position) {
  if (position <= kLowestPosition) return;
  bool up = digitAt(digits, position - 1) >= 5;
  for (int p = kLowestPosition; p < position; ++p) digitAt(digits, p) = 0;
  for (int p = position; up && p <= kHighestPosition; ++p) {
    std::uint8_t& digit = digitAt(digits, p);
    up = digit == 9;
    digit = up ? 0 : static_cast<std::uint8_t>(digit + 1);
  }
}

// Blanks in front of the text up to the width.
NumberText padded(std::string_view text, int width) {
  NumberText result;
  for (int i = static_cast<int>(text.size()); i < width; ++i) result.append(' ');
  result.append(text);
  return result;
}

// Values below 2^33 at 0 or 1 decimals, the program's records and totals: scaled by ten they
// stay exact in a double (a 40-bit significand times 10 needs 44 bits), and their rounded digits
// never exceed 11 significant ones. False for anything else.
bool formatSmall(Real48 x, int width, int decimals, NumberText& result) {
  double magnitude = std::fabs(x.value);
  if (decimals > 1 || !(magnitude < 0x1p33)) return false;
  double scaled = decimals == 1 ? magnitude * 10.0 : magnitude;
  auto digits = static_cast<std::uint64_t>(std::round(scaled));  // halves away from zero
  char text[16];
  char* first = text + sizeof text;
  if (decimals == 1) {
    *--first = static_cast<char>('0' + digits % 10);
    *--first = '.';
    digits /= 10;
  }
  do {
    *--first = static_cast<char>('0' + digits % 10);
    digits /= 10;
  } while (digits != 0);
  if (x.value < 0.0) *--first = '-';
  result =
      padded(std::string_view(first, static_cast<std::size_t>(text + sizeof text - first)), width);
  return true;
}

}  // namespace

NumberText formatInteger(std::int32_t n, int width) {
  std::uint32_t magnitude = static_cast<std::uint32_t>(n);
  if (n < 0) magnitude = 0u - magnitude;
  char text[12];
  int length = 0;
  do {
    text[sizeof text - 1 - length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) text[sizeof text - 1 - length++] = '-';
  return padded(std::string_view(text + sizeof text - length, length), width);
}

NumberText formatReal(Real48 x, int width, int decimals) {
  assert(decimals >= 0 && decimals <= kMaxDecimals);
  NumberText small;
  if (formatSmall(x, width, decimals, small)) return small;
  DecimalDigits exact;
  exactDigits(std::fabs(x.value), exact);
  DecimalDigits shown = exact;
  roundAt(shown, -decimals);
  int lead = leadingPosition(shown);
  if (lead != kNoDigit && lead + decimals + 1 > kSignificantDigits) {
    // Too many digits for the places asked: round the value itself to 11 significant digits.
    shown = exact;
    roundAt(shown, leadingPosition(exact) - (kSignificantDigits - 1));
    lead = leadingPosition(shown);
  }
  NumberText text;
  if (x.value < 0.0) text.append('-');
  for (int p = lead > 0 ? lead : 0; p >= -decimals; --p) {
    if (p == -1) text.append('.');
    text.append(static_cast<char>('0' + digitAt(shown, p)));
  }
  return padded(text.view(), width);
}
