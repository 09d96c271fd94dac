// The number syntax: integer and real texts, the whole-text integer, and real conversion that
// is correctly rounded, checked against the C library's exact conversion and at midpoints.
#include "numbers/number_parse.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

namespace {

struct IntegerCase {
  const char* text;
  bool ok;
  std::int32_t value;
  std::size_t used;
};

TEST(ParseInteger, DecimalAndHexByThe32BitRules) {
  const IntegerCase cases[] = {
      {"6", true, 6, 1},
      {"+6", true, 6, 2},
      {"-6", true, -6, 2},
      {"$3C", true, 60, 3},
      {"$3c", true, 60, 3},
      {"6min", true, 6, 1},
      {"6.0", true, 6, 1},
      {"0000000000000000000000042", true, 42, 25},
      {"2147483647", true, 2147483647, 10},
      {"-2147483648", true, -2147483647 - 1, 11},
      {"2147483648", false, 0, 0},
      {"-2147483649", false, 0, 0},
      {"99999999999999999999999", false, 0, 0},
      {"$FFFFFFFF", true, -1, 9},
      {"-$FFFFFFFF", true, 1, 10},
      {"$80000000", true, -2147483647 - 1, 9},
      {"-$80000000", true, -2147483647 - 1, 10},
      {"$000000000007fffffff", true, 2147483647, 20},
      {"$100000000", false, 0, 0},
      {"$3Cg", true, 60, 3},
      {"", false, 0, 0},
      {"+", false, 0, 0},
      {"-", false, 0, 0},
      {"$", false, 0, 0},
      {"-$", false, 0, 0},
      {"$g", false, 0, 0},
      {" 6", false, 0, 0},
      {"+-6", false, 0, 0},
      {"$-6", false, 0, 0},
  };
  for (const IntegerCase& c : cases) {
    ParsedInteger parsed = parseInteger(c.text);
    EXPECT_EQ(parsed.ok, c.ok) << c.text;
    EXPECT_EQ(parsed.value, c.value) << c.text;
    EXPECT_EQ(parsed.used, c.used) << c.text;
  }
}

TEST(IntegerFromText, WholeTextAfterBlanksAsA16BitField) {
  const struct {
    std::string text;
    std::int16_t kept;
  } cases[] = {
      {"100", 100},
      {" 100", 100},
      {"   100", 100},
      {"100 ", 0},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"1e2", 0},
      {"\t100", 0},
      {"+200", 200},
      {"$C8", 200},
      {"-100", -100},
      {"65636", 100},
      {"99999", -31073},
      {"100000", -31072},
      {"65542", 6},
      {"1 00", 0},
      {"100x", 0},
      {std::string("1\0", 2), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(toInt16(integerFromText(c.text)), c.kept) << c.text;
}

struct RealCase {
  const char* text;
  bool ok;
  double value;
  std::size_t used;
};

TEST(ParseReal, SyntaxAndRange) {
  const RealCase cases[] = {
      {"12", true, 12.0, 2},
      {"12.5", true, 12.5, 4},
      {"-3", true, -3.0, 2},
      {".5", true, 0.5, 2},
      {"5.", true, 5.0, 2},
      {".", true, 0.0, 1},
      {"-.", true, 0.0, 2},
      {"1.5E2", true, 150.0, 5},
      {"2e-1", true, 0x1.999999999ap-3, 4},
      {"2E+1", true, 20.0, 4},
      {"1e$A", true, 1e10, 4},
      {"0.1", true, 0x1.999999999ap-4, 3},
      {"  240.0", false, 0.0, 0},
      {"240.0", true, 240.0, 5},
      {"1E-40", true, 0.0, 5},
      {"1e-39", true, 0.0, 5},
      {"3e-39", true, 0x1.05563c4ffep-128, 5},
      {"1.7E38", true, 0x1.ff933c78cep+126, 6},
      {"1E39", false, 0.0, 0},
      {"1.8E38", false, 0.0, 0},
      {"1e63", false, 0.0, 0},
      {"0e63", true, 0.0, 4},
      {"0e64", false, 0.0, 0},
      {"1e-64", false, 0.0, 0},
      {"1e99999999999", false, 0.0, 0},
      {"12,5", true, 12.0, 2},
      {"12.5;3", true, 12.5, 4},
      {"1.5.5", true, 1.5, 3},
      {"1e5.5", true, 1e5, 3},
      {"abc", false, 0.0, 0},
      {"+", false, 0.0, 0},
      {"", false, 0.0, 0},
      {"-5e", false, 0.0, 0},
      {"5e+", false, 0.0, 0},
      {"e5", false, 0.0, 0},
      {"-0", true, 0.0, 2},
      {"-0.0000e-5", true, 0.0, 10},
      {"000000000000000000000000000000000000000000000000000000000000012.5", true, 12.5, 65},
      {"0.0000000000000000000000000000000000000000000000000000000000001e63", true, 100.0, 66},
  };
  for (const RealCase& c : cases) {
    ParsedReal parsed = parseReal(c.text);
    EXPECT_EQ(parsed.ok, c.ok) << c.text;
    EXPECT_EQ(parsed.value.value, c.value)
        << c.text << " gave " << std::hexfloat << parsed.value.value;
    if (c.value == 0.0) {
      EXPECT_FALSE(std::signbit(parsed.value.value)) << c.text;  // one zero
    }
    EXPECT_EQ(parsed.used, c.used) << c.text;
  }
}

// The C library converts exactly under any rounding mode: truncated to 53 bits, the dropped 13
// bits still say on which side of a 40-bit midpoint the decimal lies (a truncated value on the
// midpoint itself means "on it or above", which rounds up either way). nullopt: overflow.
std::optional<double> referenceReal(const std::string& digits) {
  std::fesetround(FE_TOWARDZERO);
  double truncated = std::strtod(digits.c_str(), nullptr);
  std::fesetround(FE_TONEAREST);
  if (truncated == 0.0) return 0.0;
  int exponent = 0;
  double fraction = std::frexp(std::fabs(truncated), &exponent);
  auto bits = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  std::uint64_t kept = (bits >> 13) + ((bits & 0x1FFF) >= 0x1000 ? 1 : 0);
  double magnitude = std::ldexp(static_cast<double>(kept), exponent - 40);
  if (magnitude > kRealLargest) return std::nullopt;
  if (magnitude < kRealSmallest) return 0.0;
  return truncated < 0 ? -magnitude : magnitude;
}

// The reference needs a C library whose conversion follows the rounding mode; some (the
// Windows runtime among them) always round to nearest, and the sweeps are then skipped.
bool referenceIsExact() {
  std::fesetround(FE_TOWARDZERO);
  double truncated = std::strtod("0.1", nullptr);
  std::fesetround(FE_TONEAREST);
  return truncated == 0x1.9999999999999p-4;
}

void expectConversion(const std::string& text, std::optional<double> expected) {
  ParsedReal parsed = parseReal(text);
  ASSERT_EQ(parsed.ok, expected.has_value()) << text;
  ASSERT_EQ(parsed.used, expected ? text.size() : 0) << text;
  ASSERT_EQ(parsed.value.value, expected.value_or(0.0))
      << text << " gave " << std::hexfloat << parsed.value.value;
}

// A random decimal: 1 to 70 digits, a point anywhere or none, leading zeros at times, and an
// exponent that puts the value about in the range of the type (and now and then beyond it).
std::string randomDecimal(std::mt19937_64& random) {
  int count = std::uniform_int_distribution<int>(1, 70)(random);
  int point = std::uniform_int_distribution<int>(0, count)(random);
  int zeros = random() % 4 == 0 ? static_cast<int>(random() % 20) : 0;
  std::string text = random() % 2 ? "-" : "";
  for (int i = 0; i < count; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>(i < zeros ? '0' : '0' + random() % 10);
  }
  int decade = std::uniform_int_distribution<int>(-42, 40)(random);
  int exponent = std::clamp(decade - (point - 1) + zeros, -63, 63);
  return text + "e" + std::to_string(exponent);
}

TEST(ParseRealSweep, RandomDecimalsAreCorrectlyRounded) {
  if (!referenceIsExact()) GTEST_SKIP() << "this C library's strtod ignores the rounding mode";
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    std::string text = randomDecimal(random);
    expectConversion(text, referenceReal(text));
  }
}

// The exact decimal of a double in fixed form, without trailing zeros behind the point.
std::string exactDecimal(double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.200f", value);
  std::string text(buffer);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The exact decimal in scientific form, e.g. "8.5e-1".
std::string exactScientific(double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.160e", value);
  std::string text(buffer);
  std::size_t e = text.find('e');
  std::size_t last = text.find_last_not_of('0', e - 1);
  return text.substr(0, last + 1) + text.substr(e);
}

// More digits behind the last one: a point first where the text has none.
std::string withMore(std::string text, const std::string& more) {
  if (text.find('.') == std::string::npos) text += '.';
  return text + more;
}

// Decimals built from the exact midpoint between two neighbouring values of the type: on it
// (a tie, away from zero), the nearest doubles on either side, and hundreds of digits behind.
TEST(ParseRealSweep, MidpointsRoundByTheirExactDigits) {
  std::mt19937_64 random(11);
  const std::string longZeros(300, '0');
  const std::string longNines(300, '9');
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t significand = (random() >> 24) | (std::uint64_t{1} << 39);
    int exponent = std::uniform_int_distribution<int>(-128, 126)(random) - 39;
    double low = std::ldexp(static_cast<double>(significand), exponent);
    double high = std::ldexp(static_cast<double>(significand + 1), exponent);
    std::optional<double> up;
    if (high <= kRealLargest) up = high;
    double midpoint = std::ldexp(2.0 * static_cast<double>(significand) + 1, exponent - 1);
    std::string exact = exactDecimal(midpoint);
    std::string below = exactDecimal(std::nextafter(midpoint, 0.0));
    const std::pair<std::string, std::optional<double>> cases[] = {
        {exact, up},
        {exactScientific(midpoint), up},
        {withMore(exact, "1"), up},
        {withMore(exact, longZeros), up},
        {withMore(exact, longZeros + "1"), up},
        {exactDecimal(std::nextafter(midpoint, 1e300)), up},
        {below, low},
        {withMore(below, longNines), low},
        {"-" + exact, up ? std::optional<double>(-*up) : std::nullopt},
        {"-" + below, -low},
    };
    for (const auto& [text, expected] : cases) expectConversion(text, expected);
  }
}

// Short decimals (15 digits, a power of ten exact in a double) whose nearest double is a 40-bit
// midpoint although the decimal is not: only the exact error of the division tells the side.
TEST(ParseRealSweep, ShortDecimalsOnADoubleMidpointUseTheExactError) {
  if (!referenceIsExact()) GTEST_SKIP() << "this C library's strtod ignores the rounding mode";
  std::mt19937_64 random(5);
  int found = 0;
  for (int i = 0; i < 400000; ++i) {
    std::uint64_t significand = (random() >> 24) | (std::uint64_t{1} << 39);
    int exponent = std::uniform_int_distribution<int>(-26, 40)(random) - 39;
    double midpoint = std::ldexp(2.0 * static_cast<double>(significand) + 1, exponent - 1);
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", midpoint);
    if (std::strtod(text, nullptr) != midpoint) continue;
    ++found;
    expectConversion(text, referenceReal(text));
  }
  EXPECT_GT(found, 1000) << "too few decimals on a midpoint to show anything";
}

}  // namespace
