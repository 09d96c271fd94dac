// The quick record line must be exactly the general record text with CR LF behind, for every
// value of the type and every time scale.
#include "profiles/record_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "profiles/text_file.h"

namespace {

std::string quickLine(double value, std::int16_t timeScale) {
  char line[kLongestRecordLine];
  std::size_t length = writeRecordLineText(Real48{value}, timeScale, line);
  return std::string(line, length);
}

std::string generalLine(double value, std::int16_t timeScale) {
  return std::string(formatRecordText(Real48{value}, timeScale).view()) + "\r\n";
}

void expectSameLine(double value) {
  for (std::int16_t timeScale : {1, 6, 60}) {
    EXPECT_EQ(quickLine(value, timeScale), generalLine(value, timeScale))
        << "value " << value << " at time scale " << timeScale;
  }
}

// A value of the type: the double rounded to 40 significant bits.
double toType(double x) {
  return roundToReal(x, 0.0).value.value;
}

TEST(RecordLine, EdgesOfTheQuickPathMatchTheGeneralText) {
  const double values[] = {0.0,       -0.0,       0.5,      1.0,       0.25,     0.75,
                           0.05,      0.15,       0.45,     9.5,       99.95,    12345.65,
                           99999.94,  99999.95,   99999.96, 999999.4,  999999.5, 999999.6,
                           1000000.0, 12345678.0, 1e15,     -0.5,      -1.0,     -240.5,
                           -99999.95, 0x1p-128,   4.5,      100000.05, 250.45};
  for (double value : values) expectSameLine(toType(value));
}

TEST(RecordLine, RandomValuesMatchTheGeneralText) {
  std::mt19937_64 random(20261213);
  std::uniform_int_distribution<std::int64_t> whole(0, 2000000);
  std::uniform_int_distribution<int> exponent(-12, 22);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  for (int i = 0; i < 200000; ++i) {
    expectSameLine(static_cast<double>(whole(random)));               // sums of whole records
    expectSameLine(toType(static_cast<double>(whole(random)) / 10));  // sums of tenths
    expectSameLine(static_cast<double>(whole(random)) + 0.5);         // halves: away from zero
    expectSameLine(toType(std::ldexp(unit(random), exponent(random))));
    if (::testing::Test::HasFailure()) return;
  }
}

// Whole sums, as the pass adds whole flows: every one below 1,100,000, and large ones up to
// 2^40, at every time scale.
TEST(RecordLine, WholeSumsMatchTheGeneralText) {
  auto expectSameWholeLine = [](std::uint64_t sum) {
    for (std::int16_t timeScale : {1, 6, 60}) {
      char line[kLongestRecordLine];
      std::size_t length = writeWholeRecordLine(sum, timeScale, line);
      ASSERT_EQ(std::string(line, length), generalLine(static_cast<double>(sum), timeScale))
          << "sum " << sum << " at time scale " << timeScale;
    }
  };
  for (std::uint64_t sum = 0; sum < 1100000; ++sum) expectSameWholeLine(sum);
  std::mt19937_64 random(13);
  std::uniform_int_distribution<std::uint64_t> large(0, (std::uint64_t{1} << 40) - 1);
  for (int i = 0; i < 50000; ++i) expectSameWholeLine(large(random));
}

}  // namespace
