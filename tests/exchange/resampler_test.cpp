// Resampling on hand-made profiles where every new record, the volume and the peaks can be
// written down, and a sweep of step pairs against means taken minute by minute.
#include "exchange/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "exchange/profile_resampler.h"
#include "exchange/string_sink.h"
#include "numbers/number_parse.h"

namespace {

struct Resampled {
  std::vector<std::string> lines;
  ResampleSummary summary;
};

// All records are fed with take, then finish returns the summary. The lines are split on CRLF, so
// a final record without CRLF would show up as "<unterminated>".
Resampled resample(const std::vector<double>& records, int oldStep, int newStep,
                   std::optional<int> decimals = std::nullopt) {
  StringSink sink;
  ProfileResampler resampler(oldStep, newStep, recordLayout(newStep, decimals), sink);
  for (double record : records) resampler.take(Real48{record});
  ResampleSummary summary = resampler.finish();
  return {linesOf(sink.text(), "\r\n"), summary};
}

std::vector<double> repeated(double value, int count) {
  return std::vector<double>(static_cast<std::size_t>(count), value);
}

std::vector<double> joined(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each pair gives count copies of its text in order. For example {{"30", 2}, {"45", 1}} gives
// "30", "30", "45".
std::vector<std::string> lines(std::initializer_list<std::pair<const char*, int>> runs) {
  std::vector<std::string> result;
  for (const auto& [text, count] : runs) result.insert(result.end(), count, text);
  return result;
}

// The parse status is ignored, so only well-formed texts may be passed.
Real48 real(const char* text) {
  return parseReal(text).value;
}

// Worked case for 1 to 6: the first six minutes 0,0,60,60,0,0 have mean 20, and 10..60 sum to 210,
// so their mean is 35. The volume is (120 + 210) / 60 = 5.5 litres. In the 6 to 15 case the first
// window takes records 10 and 20 whole plus half of 30: (60 + 120 + 90) / 15 = 18.
TEST(ProfileResampler, HandMadeProfiles) {
  const struct {
    const char* name;
    std::vector<double> records;
    int oldStep;
    int newStep;
    std::vector<std::string> lines;
    double volume;  // litres, before and after
    double peakBefore;
    double peakAfter;
    int lastRecordMinutes;
  } cases[] = {
      {"1 to 6: means of six minutes",
       {0, 0, 60, 60, 0, 0, 10, 20, 30, 40, 50, 60},
       1,
       6,
       lines({{"    20", 1}, {"    35", 1}}),
       5.5,
       60,
       35,
       0},
      {"6 to 60: means of ten records",
       joined({0, 0, 0, 0, 0, 240, 240, 0, 0, 0}, repeated(60, 10)), 6, 60,
       lines({{"   48.0", 1}, {"   60.0", 1}}), 108, 240, 60, 0},
      {"60 to 6: each hour repeated",
       {120, 30},
       60,
       6,
       lines({{"   120", 10}, {"    30", 10}}),
       150,
       120,
       120,
       0},
      {"6 to 15: a record split between two new ones",
       {10, 20, 30, 40, 50},
       6,
       15,
       lines({{"   18.0", 1}, {"   42.0", 1}}),
       15,
       50,
       42,
       0},
      {"15 to 6: finer, not a multiple",
       {30, 60},
       15,
       6,
       lines({{"    30", 2}, {"    45", 1}, {"    60", 2}}),
       22.5,
       60,
       60,
       0},
      {"1 to 1440: one day", joined(repeated(60, 60), repeated(0, 1380)), 1, 1440,
       lines({{"    2.5", 1}}), 60, 60, 2.5, 0},
      {"6 to 6: unchanged",
       {240, 0, 20},
       6,
       6,
       lines({{"   240", 1}, {"     0", 1}, {"    20", 1}}),
       26,
       240,
       240,
       0},
      {"6 to 60, 72 minutes: a last record of 12", joined(repeated(6, 10), {30, 90}), 6, 60,
       lines({{"    6.0", 1}, {"   60.0", 1}}), 18, 90, 60, 12},
      {"60 to 1440, 30 hours: a last record of 6 hours", joined(repeated(10, 24), repeated(40, 6)),
       60, 1440, lines({{"   10.0", 1}, {"   40.0", 1}}), 480, 40, 40, 360},
      {"no records", {}, 6, 60, {}, 0, 0, 0, 0},
  };
  // Volume before and volume after must agree exactly, because a mean over a window keeps the
  // litres. Peaks may fall, as 60 becomes 35 in the first case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Resampled result = resample(c.records, c.oldStep, c.newStep);
    EXPECT_EQ(result.lines, c.lines);
    const ResampleSummary& s = result.summary;
    EXPECT_EQ(s.oldRecords, static_cast<std::int64_t>(c.records.size()));
    EXPECT_EQ(s.newRecords, static_cast<std::int64_t>(c.lines.size()));
    EXPECT_EQ(s.volumeBefore.value.value, c.volume);
    EXPECT_EQ(s.volumeAfter.value.value, c.volume);
    EXPECT_EQ(s.peakBefore.value, c.peakBefore);
    EXPECT_EQ(s.peakAfter.value, c.peakAfter);
    EXPECT_EQ(s.lastRecordMinutes, c.lastRecordMinutes);
  }
}

TEST(ProfileResampler, VolumeAfterIsThatOfTheWrittenTexts) {
  // One litre per hour for one minute: 1/60 litre. Its six-minute mean of 1/6 is written "0".
  std::vector<double> records = {1, 0, 0, 0, 0, 0};
  // Step 6 without given decimals uses width 6 and no decimal places, so 1/6 is rounded to "0".
  Resampled whole = resample(records, 1, 6);
  EXPECT_EQ(whole.lines, lines({{"     0", 1}}));
  EXPECT_EQ(whole.summary.volumeBefore.value.value, divideReal(Real48{1}, Real48{60}).value.value);
  EXPECT_EQ(whole.summary.volumeAfter.value.value, 0.0);
  EXPECT_EQ(whole.summary.peakAfter.value, 0.0);
  // With two decimals it is written "0.17": 0.17 l/h for six minutes is 0.017 litres.
  Resampled twoPlaces = resample(records, 1, 6, 2);
  EXPECT_EQ(twoPlaces.lines, lines({{"    0.17", 1}}));
  EXPECT_EQ(twoPlaces.summary.volumeAfter.value.value,
            divideReal(real("0.17"), Real48{10}).value.value);
  // The peak after is also taken from the written text, as 0.17 and not 1/6.
  EXPECT_EQ(twoPlaces.summary.peakAfter.value, real("0.17").value);
}

TEST(ProfileResampler, NegativeFlowsAndDecimals) {
  // Going from 60 to 120 with three decimals: (-3 + 1) / 2 = -1.000 and (12.5 + 12.25) / 2 =
  // 12.375. The width is 9. The volume before is (-3 + 1 + 12.5 + 12.25) × 60 / 60 = 22.75, and
  // the peak is the largest flow, 12.5.
  Resampled result = resample({-3, 1, 12.5, 12.25}, 60, 120, 3);
  EXPECT_EQ(result.lines, lines({{"   -1.000", 1}, {"   12.375", 1}}));
  EXPECT_EQ(result.summary.peakBefore.value, 12.5);
  EXPECT_EQ(result.summary.peakAfter.value, 12.375);
  EXPECT_EQ(result.summary.volumeBefore.value.value, 22.75);
}

// Without given decimals, steps 1 and 6 show no places and all other steps show one. The width is
// 6 plus the decimals, so 3 decimals gives 9 and 9 decimals gives 15.
TEST(RecordLayout, UsualLayoutsAndGivenDecimals) {
  const struct {
    int step;
    std::optional<int> decimals;
    int width;
    int shownDecimals;
  } cases[] = {
      {1, std::nullopt, 6, 0},
      {6, std::nullopt, 6, 0},
      {60, std::nullopt, 7, 1},
      {15, std::nullopt, 7, 1},
      {2, std::nullopt, 7, 1},
      {1440, std::nullopt, 7, 1},
      {6, 0, 6, 0},
      {6, 1, 7, 1},
      {60, 0, 6, 0},
      {60, 3, 9, 3},
      {1, 9, 15, 9},
  };
  for (const auto& c : cases) {
    RecordLayout layout = recordLayout(c.step, c.decimals);
    EXPECT_EQ(layout.width, c.width) << c.step;
    EXPECT_EQ(layout.decimals, c.shownDecimals) << c.step;
  }
}

// A valid step is a positive number of minutes that divides 1440 evenly. Here 7 and 11 leave a
// remainder, and 2880 is longer than a day.
TEST(StepOfDay, WholeMinutesThatDivideADay) {
  for (int minutes : {1, 2, 3, 5, 6, 10, 12, 15, 20, 30, 45, 60, 90, 120, 360, 720, 1440}) {
    EXPECT_TRUE(isStepOfDay(minutes)) << minutes;
  }
  for (int minutes : {0, -6, 7, 11, 25, 50, 100, 1000, 2880}) {
    EXPECT_FALSE(isStepOfDay(minutes)) << minutes;
  }
}

// The new records of a profile, from the resampler's reports.
std::vector<double> resampledValues(const std::vector<double>& records, int oldStep, int newStep,
                                    int& lastMinutes) {
  // Each feed can close one window (finished) and then report whole windows of a single value
  // (repeats copies of repeated). They are appended in that order to keep the records in time
  // order.
  Resampler resampler(oldStep, newStep);
  std::vector<double> values;
  for (double record : records) {
    NewRecords fresh = resampler.feed(Real48{record});
    if (fresh.finished) values.push_back(fresh.finished->value);
    values.insert(values.end(), static_cast<std::size_t>(fresh.repeats), fresh.repeated.value);
  }
  // finish yields the partial last window, if there is one, with the minutes it covers.
  std::optional<PartialRecord> last = resampler.finish();
  lastMinutes = last ? last->minutes : 0;
  if (last) values.push_back(last->value.value);
  return values;
}

TEST(Resampler, SweepAgainstMeansTakenMinuteByMinute) {
  const int steps[] = {1, 2, 3, 5, 6, 10, 12, 15, 20, 30, 60, 90, 120, 1440};
  // The fixed seed makes every round repeat from run to run.
  std::mt19937_64 random(1440);
  std::uniform_int_distribution<std::size_t> stepIndex(0, std::size(steps) - 1);
  std::uniform_int_distribution<int> length(0, 200);
  std::uniform_int_distribution<int> flow(0, 2000);
  for (int round = 0; round < 300; ++round) {
    int oldStep = steps[stepIndex(random)];
    int newStep = steps[stepIndex(random)];
    std::vector<double> records(static_cast<std::size_t>(length(random)));
    // About three records in four are 0, since 1500 of the 2001 draws give zero. The rest are
    // quarters from 0 to 500, so the sums stay exact.
    for (double& record : records) record = flow(random) < 1500 ? 0 : flow(random) / 4.0;
    std::vector<long double> minutes;
    for (double record : records) minutes.insert(minutes.end(), oldStep, record);
    int lastMinutes = 0;
    std::vector<double> values = resampledValues(records, oldStep, newStep, lastMinutes);
    SCOPED_TRACE(std::to_string(oldStep) + " to " + std::to_string(newStep));
    // The count is the minutes divided by the new step, rounded up. For example, 7 six-minute
    // records at step 60 cover 42 minutes and give one record, with a last record of 42 minutes.
    ASSERT_EQ(values.size(), (minutes.size() + newStep - 1) / newStep);
    ASSERT_EQ(lastMinutes, static_cast<int>(minutes.size() % newStep));
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::size_t first = i * newStep;
      std::size_t end = std::min(minutes.size(), first + newStep);
      long double sum = 0;
      for (std::size_t m = first; m < end; ++m) sum += minutes[m];
      long double mean = sum / static_cast<long double>(end - first);
      // The tolerance is relative, at 2^-40, so a mean of exactly 0 has to come out as exactly 0.
      ASSERT_LE(std::fabs(values[i] - mean), std::fabs(mean) * 0x1p-40) << "record " << i;
    }
  }
}

}  // namespace
