// Shortest texts by the standard library's shortest conversion; the decimal of a real by trying
// ever more digits until the text reads back as the same real.
#include "exchange/shortest_number.h"

#include <charconv>
#include <string_view>

#include "numbers/number_parse.h"

ShortestText shortestText(double x) {
  if (x == 0.0) x = 0.0;  // a negative zero reads as 0 too
  char digits[32];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, x);
  return ShortestText(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

ShortestText wholeNumberText(std::int64_t n) {
  char digits[24];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  return ShortestText(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

double decimalDouble(Real48 x) {
  if (x.value == 0.0) return 0.0;
  // 13 significant digits always tell two reals apart (40 bits); 17 tell two doubles apart.
  constexpr int kMostDigits = 17;
  char text[40];
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    std::to_chars_result end =
        std::to_chars(text, text + sizeof text, x.value, std::chars_format::scientific, digits - 1);
    std::string_view decimal(text, static_cast<std::size_t>(end.ptr - text));
    ParsedReal parsed = parseReal(decimal);
    if (parsed.ok && parsed.value.value == x.value) {
      double nearest = 0.0;
      std::from_chars(decimal.data(), decimal.data() + decimal.size(), nearest);
      return nearest;
    }
  }
  return x.value;
}
