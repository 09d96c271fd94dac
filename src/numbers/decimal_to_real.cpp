// Decimal text to the real type. Digits beyond the first kMaxDigits significant ones are
// dropped: no rounding boundary has that many, and a value on a boundary rounds up anyway.
#include "numbers/decimal_to_real.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "numbers/big_integer.h"

namespace {

constexpr int kMaxDigits = 200;
constexpr int kFastDigits = 15;   // below 2^53: exact in a double
constexpr int kExactPowers = 22;  // 10^22 is the largest power of ten exact in a double

constexpr double kPowersOfTen[kExactPowers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The significant digits of a mantissa: value = digits x 10^exponent.
struct Digits {
  std::string_view mantissa;
  std::size_t first = 0;      // position of the first significant digit
  std::size_t last = 0;       // position of the last non-zero digit
  int count = 0;              // significant digits from first to last
  int exponent = 0;           // power of ten of the last non-zero digit
  std::uint64_t leading = 0;  // the first (up to 19) significant digits as an integer
  int leadingCount = 0;
};

// Finds the significant digits; false when the mantissa is zero.
bool findDigits(std::string_view mantissa, int exponent, Digits& digits) {
  std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  std::size_t last = mantissa.find_last_of("123456789");
  digits.mantissa = mantissa;
  digits.first = first;
  digits.last = last;
  int pointAfterLast = static_cast<int>(point) - static_cast<int>(last);
  digits.exponent = exponent + (last < point ? pointAfterLast - 1 : pointAfterLast);
  for (std::size_t i = first; i <= last; ++i) {
    if (mantissa[i] == '.') continue;
    ++digits.count;
    if (digits.leadingCount < 19) {
      digits.leading = digits.leading * 10 + static_cast<std::uint64_t>(mantissa[i] - '0');
      ++digits.leadingCount;
    }
  }
  return true;
}

// One multiplication or division by an exact power of ten, with its exact error.
RealResult convertFast(double value, int exponent) {
  if (exponent >= 0) {
    double power = kPowersOfTen[exponent];
    double product = value * power;
    return roundToReal(product, std::fma(value, power, -product));
  }
  double power = kPowersOfTen[-exponent];
  double quotient = value / power;
  return roundToReal(quotient, std::fma(-quotient, power, value) / power);
}

// The first kMaxDigits significant digits as an integer; the exponent belongs to the last digit
// kept.
BigInteger keptDigits(const Digits& digits, int& exponent) {
  BigInteger result;
  int kept = 0;
  for (std::size_t i = digits.first; i <= digits.last && kept < kMaxDigits; ++i) {
    if (digits.mantissa[i] == '.') continue;
    result.multiplyAdd(10, static_cast<std::uint32_t>(digits.mantissa[i] - '0'));
    ++kept;
  }
  exponent = digits.exponent + (digits.count - kept);
  return result;
}

// Compares the kept digits x 10^exponent with the double `boundary`. Dropped digits would only
// make a value that equals the boundary a little larger; both round the same way.
int compareWithBoundary(const Digits& digits, double boundary) {
  int exponent = 0;
  BigInteger left = keptDigits(digits, exponent);
  int binaryExponent = 0;
  double fraction = std::frexp(boundary, &binaryExponent);
  BigInteger right(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
  binaryExponent -= 53;
  // left x 5^e x 2^e against right x 2^b: move the power of five to the side where it is whole.
  if (exponent >= 0) {
    left.multiplyByPowerOfFive(exponent);
  } else {
    right.multiplyByPowerOfFive(-exponent);
  }
  if (exponent > binaryExponent) {
    left.shiftLeft(exponent - binaryExponent);
  } else {
    right.shiftLeft(binaryExponent - exponent);
  }
  return compare(left, right);
}

// The unit in the last place of a 40-bit value in the binade of `value`.
double unitOfBinade(double value) {
  int binaryExponent = 0;
  std::frexp(value, &binaryExponent);
  return std::ldexp(1.0, binaryExponent - 40);
}

// An estimate within a few parts in 10^16 picks a candidate; the exact comparisons with the
// midpoints on each side settle which neighbour is the rounded value.
RealResult convertExact(const Digits& digits) {
  int scale = digits.exponent + (digits.count - digits.leadingCount);
  double estimate = static_cast<double>(digits.leading) * std::pow(10.0, scale);
  int binaryExponent = 0;
  std::frexp(estimate, &binaryExponent);
  double candidate =
      std::ldexp(std::round(std::ldexp(estimate, 40 - binaryExponent)), binaryExponent - 40);
  double unit = unitOfBinade(candidate);
  bool powerOfTwo = std::frexp(candidate, &binaryExponent) == 0.5;
  double upperMidpoint = candidate + unit / 2;
  double lowerMidpoint = candidate - (powerOfTwo ? unit / 4 : unit / 2);
  double rounded = candidate;
  if (compareWithBoundary(digits, upperMidpoint) >= 0) {
    rounded = candidate + unit;
  } else if (compareWithBoundary(digits, lowerMidpoint) < 0) {
    rounded = candidate - (powerOfTwo ? unit / 2 : unit);
  }
  return roundToReal(rounded, 0.0);
}

}  // namespace

RealResult decimalToReal(std::string_view mantissa, int exponent) {
  Digits digits;
  if (!findDigits(mantissa, exponent, digits)) return RealResult{};
  int leadingPower = digits.exponent + digits.count - 1;
  if (leadingPower >= 39) return RealResult{Real48{}, true};  // 1e39 and above
  if (leadingPower <= -40) return RealResult{};               // below 1e-39
  if (digits.count <= kFastDigits && std::abs(digits.exponent) <= kExactPowers) {
    return convertFast(static_cast<double>(digits.leading), digits.exponent);
  }
  return convertExact(digits);
}
