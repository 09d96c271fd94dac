// A profile's figures from the accumulator against a plain computation over the whole profile
// held in memory, on small hand-made profiles, and hand-worked figures for the edge cases.
#include "analysis/figures_accumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// A profile as whole tenths of a litre per hour, so that the reference sums are integers.
using Tenths = std::vector<std::int64_t>;

ProfileFigures figuresOf(const Tenths& profile, int step, std::vector<int> extraWindows = {}) {
  FiguresAccumulator accumulator("p", {step, std::move(extraWindows)});
  for (std::int64_t tenths : profile) accumulator.add(static_cast<double>(tenths) / 10.0);
  return accumulator.finish();
}

// Litres drawn by `tenths` summed over records of `step` minutes: tenths x step / 600.
double litresOf(std::int64_t tenths, int step) {
  return static_cast<double>(tenths * step) / 600.0;
}

RecordTime timeOf(std::int64_t record, int step) {
  return {record * step / 1440 + 1, static_cast<int>(record * step % 1440)};
}

void expectTime(const std::optional<RecordTime>& actual, RecordTime expected, const char* what) {
  ASSERT_TRUE(actual.has_value()) << what;
  EXPECT_EQ(actual->day, expected.day) << what;
  EXPECT_EQ(actual->minuteOfDay, expected.minuteOfDay) << what;
}

// Every figure worked out the plain way: whole profile in memory, every window start tried.
void expectReferenceFigures(const Tenths& p, int step, const std::vector<int>& windows) {
  SCOPED_TRACE("step " + std::to_string(step) + ", " + std::to_string(p.size()) + " records");
  const ProfileFigures f = figuresOf(p, step, windows);
  const auto n = static_cast<std::int64_t>(p.size());
  const std::int64_t total = std::accumulate(p.begin(), p.end(), std::int64_t{0});
  EXPECT_EQ(f.records, n);
  EXPECT_EQ(f.days, static_cast<double>(n * step) / 1440.0);
  EXPECT_EQ(f.volumeLitres, litresOf(total, step));
  EXPECT_DOUBLE_EQ(*f.meanDailyLitres, litresOf(total, step) / f.days);

  const auto peak = std::max_element(p.begin(), p.end());
  EXPECT_EQ(*f.peakFlow, static_cast<double>(*peak) / 10.0);
  expectTime(f.peakAt, timeOf(peak - p.begin(), step), "peak");

  for (const WindowFigure& window : f.maxVolumes) {
    const std::int64_t length = window.minutes / step;
    std::optional<std::int64_t> best;
    std::int64_t bestStart = 0;
    for (std::int64_t start = 0; start + length <= n; ++start) {
      std::int64_t sum =
          std::accumulate(p.begin() + start, p.begin() + start + length, std::int64_t{0});
      if (!best || sum > *best) {
        best = sum;
        bestStart = start;
      }
    }
    ASSERT_EQ(window.litres.has_value(), best.has_value()) << window.minutes;
    if (!best) continue;
    EXPECT_EQ(*window.litres, litresOf(*best, step)) << window.minutes;
    EXPECT_DOUBLE_EQ(*window.kwh, litresOf(*best, step) * 1.163 * 50.0 / 1000.0);
    expectTime(window.at, timeOf(bestStart, step), "window");
  }

  std::array<std::int64_t, 12> months{};
  std::array<std::int64_t, 24> hours{};
  std::array<std::int64_t, 24> hourRecords{};
  std::int64_t drawOffs = 0;
  std::int64_t drawing = 0;
  std::int64_t drawingTenths = 0;
  const int monthEnds[] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t minute = k * step;
    const std::int64_t dayOfYear = minute / 1440 % 365;
    const auto month = std::upper_bound(std::begin(monthEnds), std::end(monthEnds), dayOfYear) -
                       std::begin(monthEnds);
    months[month] += p[k];
    hours[minute % 1440 / 60] += p[k];
    ++hourRecords[minute % 1440 / 60];
    if (p[k] > 0) {
      ++drawing;
      drawingTenths += p[k];
      if (k == 0 || p[k - 1] <= 0) ++drawOffs;
    }
  }
  for (int m = 0; m < 12; ++m) EXPECT_EQ(f.monthlyLitres[m], litresOf(months[m], step)) << m;
  for (int h = 0; h < 24; ++h) {
    ASSERT_EQ(f.meanDayFlow[h].has_value(), hourRecords[h] > 0);
    if (hourRecords[h] > 0) {
      EXPECT_EQ(*f.meanDayFlow[h], static_cast<double>(hours[h]) / (10.0 * hourRecords[h]));
    }
  }
  EXPECT_EQ(f.drawOffs, drawOffs);
  EXPECT_EQ(*f.flowShare, static_cast<double>(drawing) / static_cast<double>(n));
  if (drawing > 0) {
    EXPECT_EQ(*f.meanFlowWhenDrawing, static_cast<double>(drawingTenths) / (10.0 * drawing));
  }

  // The largest calendar day, first of equals, and its cumulative litres.
  const std::int64_t perDay = 1440 / step;
  std::int64_t bestDay = 0;
  std::int64_t bestDayTenths = -1;
  for (std::int64_t day = 0; day * perDay < n; ++day) {
    auto first = p.begin() + day * perDay;
    auto last = p.begin() + std::min(n, (day + 1) * perDay);
    std::int64_t sum = std::accumulate(first, last, std::int64_t{0});
    if (sum > bestDayTenths) {
      bestDayTenths = sum;
      bestDay = day;
    }
  }
  EXPECT_EQ(f.largestDay.day, bestDay + 1);
  EXPECT_EQ(f.largestDay.litres, litresOf(bestDayTenths, step));
  ASSERT_EQ(f.largestDay.cumulativeLitres.size(),
            static_cast<std::size_t>(std::min(perDay, n - bestDay * perDay)));
  std::int64_t drawn = 0;
  for (std::size_t k = 0; k < f.largestDay.cumulativeLitres.size(); ++k) {
    drawn += p[bestDay * perDay + k];
    EXPECT_EQ(f.largestDay.cumulativeLitres[k], litresOf(drawn, step)) << k;
  }

  // The load duration curve: every record counted once at its flow, from the largest down.
  Tenths sorted = p;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  ASSERT_FALSE(f.durationCurve.empty());
  EXPECT_EQ(f.durationCurve.front().flow, static_cast<double>(sorted.front()) / 10.0);
  EXPECT_EQ(f.durationCurve.back().hours, static_cast<double>(n * step) / 60.0);
  for (const DurationPoint& point : f.durationCurve) {
    const auto atOrAbove =
        std::count_if(p.begin(), p.end(), [&](auto t) { return t / 10.0 >= point.flow; });
    EXPECT_EQ(point.hours, static_cast<double>(atOrAbove * step) / 60.0) << point.flow;
  }
}

// A few days of draw-offs: mostly zero, short runs of whole or one-decimal flows.
Tenths randomProfile(std::int64_t records, unsigned seed, bool decimals) {
  std::mt19937 random(seed);
  Tenths profile(records, 0);
  for (std::int64_t k = 0; k < records; ++k) {
    if (random() % 7 != 0) continue;
    std::int64_t flow = 10 * (1 + random() % 600);
    if (decimals) flow += random() % 10;
    const auto runEnd = std::min<std::int64_t>(records, k + 1 + random() % 4);
    for (std::int64_t run = k; run < runEnd; ++run) {
      profile[run] = flow;
    }
  }
  return profile;
}

TEST(FiguresAccumulator, AgreesWithThePlainComputation) {
  const struct {
    int step;
    std::int64_t records;
    bool decimals;
    std::vector<int> windows;
  } cases[] = {
      {1, 3 * 1440 + 17, false, {7, 180}},  // a last day cut short
      {6, 4 * 240, false, {30, 2880}},
      {6, 2 * 240 + 5, true, {}},
      {60, 5 * 24, true, {120, 24 * 60 * 2}},
      {60, 10, true, {}},  // shorter than a day: no 1440-minute run
  };
  unsigned seed = 1;
  for (const auto& c : cases) {
    expectReferenceFigures(randomProfile(c.records, seed++, c.decimals), c.step, c.windows);
  }
}

TEST(FiguresAccumulator, HandWorkedTwoDaysAtSixtyMinutes) {
  Tenths p(48, 0);
  p[7] = 2400;   // day 1, 07:00: 240 l/h
  p[8] = 1200;   // 08:00
  p[20] = 2400;  // day 1, 20:00: the same peak again, later
  p[31] = 3005;  // day 2, 07:00: 300.5 l/h, the peak
  p[32] = 3005;
  p[33] = 5;
  const ProfileFigures f = figuresOf(p, 60, {180});
  EXPECT_EQ(f.days, 2.0);
  EXPECT_EQ(f.volumeLitres, 240 + 120 + 240 + 300.5 + 300.5 + 0.5);
  EXPECT_EQ(*f.meanDailyLitres, 1201.5 / 2);
  EXPECT_EQ(*f.peakFlow, 300.5);
  expectTime(f.peakAt, {2, 7 * 60}, "peak");
  ASSERT_EQ(f.maxVolumes.size(), 3u);  // 60 (one step), 180, 1440
  EXPECT_EQ(f.maxVolumes[0].minutes, 60);
  EXPECT_EQ(*f.maxVolumes[0].litres, 300.5);
  EXPECT_EQ(f.maxVolumes[1].minutes, 180);
  EXPECT_EQ(*f.maxVolumes[1].litres, 601.5);
  expectTime(f.maxVolumes[1].at, {2, 7 * 60}, "180");
  EXPECT_EQ(f.maxVolumes[2].minutes, 1440);
  EXPECT_EQ(*f.maxVolumes[2].litres, 841.5);  // day 1 10:00 to day 2 09:00
  expectTime(f.maxVolumes[2].at, {1, 10 * 60}, "1440");
  EXPECT_EQ(f.energyKwh, 1201.5 * 1.163 * 50 / 1000);
  EXPECT_EQ(*f.peakPowerKw, 300.5 * 1.163 * 50 / 1000);
  EXPECT_EQ(f.monthlyLitres[0], 1201.5);
  EXPECT_EQ(f.drawOffs, 3);
  EXPECT_EQ(*f.flowShare, 6.0 / 48);
  EXPECT_EQ(*f.meanFlowWhenDrawing, 1201.5 / 6);
  EXPECT_EQ(*f.meanDayFlow[7], (240 + 300.5) / 2);
  EXPECT_EQ(*f.meanDayFlow[9], 0.25);
  EXPECT_EQ(f.largestDay.day, 2);
  EXPECT_EQ(f.largestDay.litres, 601.5);
  EXPECT_EQ(*f.largestDay.hourlyMeanFlow[8], 300.5);
  EXPECT_EQ(f.largestDay.cumulativeLitres.back(), 601.5);
}

TEST(FiguresAccumulator, TheLargestRunAtTheVeryEnd) {
  // One-minute records; the last hour draws the most, and a window of the whole profile.
  Tenths p(3 * 60, 10);
  for (int k = 120; k < 180; ++k) p[k] = 20;
  p[119] = 15;
  const ProfileFigures f = figuresOf(p, 1, {180, 181});
  ASSERT_EQ(f.maxVolumes.size(), 5u);  // 1, 60, 180, 181, 1440
  EXPECT_EQ(f.maxVolumes[1].minutes, 60);
  EXPECT_EQ(*f.maxVolumes[1].litres, 2.0);
  expectTime(f.maxVolumes[1].at, {1, 120}, "60");
  EXPECT_EQ(*f.maxVolumes[2].litres, 2405.0 / 600);  // the whole profile
  expectTime(f.maxVolumes[2].at, {1, 0}, "180");
  EXPECT_FALSE(f.maxVolumes[3].litres.has_value());  // longer than the profile
  EXPECT_FALSE(f.maxVolumes[3].at.has_value());
  EXPECT_FALSE(f.maxVolumes[4].litres.has_value());
}

TEST(FiguresAccumulator, TwoYearsAddUpTheirMonths) {
  // One litre an hour in every hour of 730 days, then one more day (January of a third year).
  Tenths p((2 * 365 + 1) * 24, 10);
  const ProfileFigures f = figuresOf(p, 60);
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(f.monthlyLitres[m], 2.0 * monthDays[m] * 24 + (m == 0 ? 24 : 0)) << m;
  }
  EXPECT_EQ(f.volumeLitres, 731.0 * 24);
  EXPECT_EQ(f.drawOffs, 1);
  EXPECT_EQ(*f.meanDailyLitres, 24.0);
  expectReferenceFigures(randomProfile(2 * 365 * 24 + 100, 9, true), 60, {});
}

TEST(FiguresAccumulator, NoDrawAtAll) {
  const ProfileFigures f = figuresOf(Tenths(2 * 240, 0), 6);
  EXPECT_EQ(f.volumeLitres, 0.0);
  EXPECT_EQ(*f.peakFlow, 0.0);
  expectTime(f.peakAt, {1, 0}, "peak");
  EXPECT_EQ(*f.peakPowerKw, 0.0);
  EXPECT_EQ(f.drawOffs, 0);
  EXPECT_EQ(*f.flowShare, 0.0);
  EXPECT_FALSE(f.meanFlowWhenDrawing.has_value());
  EXPECT_EQ(*f.maxVolumes[2].litres, 0.0);
  expectTime(f.maxVolumes[2].at, {1, 0}, "1440");
  EXPECT_EQ(f.largestDay.day, 1);
  ASSERT_EQ(f.durationCurve.size(), 1u);
  EXPECT_EQ(f.durationCurve[0].flow, 0.0);
  EXPECT_EQ(f.durationCurve[0].hours, 48.0);
}

TEST(FiguresAccumulator, NoRecords) {
  const ProfileFigures f = figuresOf({}, 6);
  EXPECT_EQ(f.records, 0);
  EXPECT_EQ(f.volumeLitres, 0.0);
  EXPECT_FALSE(f.peakFlow.has_value());
  EXPECT_FALSE(f.meanDailyLitres.has_value());
  EXPECT_FALSE(f.flowShare.has_value());
  EXPECT_FALSE(f.maxVolumes[0].litres.has_value());
  EXPECT_EQ(f.largestDay.day, 0);
  EXPECT_TRUE(f.durationCurve.empty());
}

TEST(FiguresAccumulator, WindowSumsDoNotDrift) {
  // Flows that are no tenths, then tenths only: once the former have left a window, its sum
  // is exact again, where a double running sum would carry their rounding on.
  std::vector<double> flows;
  for (int k = 0; k < 10000; ++k) flows.push_back(1.0 / 3.0 + k % 7);
  for (int k = 0; k < 10000; ++k) flows.push_back(k >= 5000 && k < 5060 ? 12.3 : 0.1 * (k % 3));
  FiguresAccumulator accumulator("p", {1, {}});
  for (double flow : flows) accumulator.add(flow);
  const ProfileFigures f = accumulator.finish();
  ASSERT_EQ(f.maxVolumes[1].minutes, 60);
  EXPECT_EQ(*f.maxVolumes[1].litres, 12.3);
  expectTime(f.maxVolumes[1].at, {11, 15000 - 14400}, "60");
  // The one-day run lies in the first part: within the long double's rounding.
  double best = 0.0;
  for (std::size_t start = 0; start + 1440 <= flows.size(); ++start) {
    long double sum = 0.0L;
    for (std::size_t k = start; k < start + 1440; ++k) sum += flows[k];
    best = std::max(best, static_cast<double>(sum / 60));
  }
  EXPECT_NEAR(*f.maxVolumes[2].litres, best, 1e-9);
  EXPECT_NEAR(f.volumeLitres, std::accumulate(flows.begin(), flows.end(), 0.0L) / 60, 1e-9);
}

TEST(FiguresAccumulator, RunningRestsAreCountedAgain) {
  // Large flows of both signs that are no tenths, every run of them adding up to 0 or less,
  // then small flows that are no tenths either: a running long double sum would keep the
  // rounding of the large ones, far beyond a double's last place of the small sums.
  std::vector<double> flows;
  for (int pair = 0; pair < 50000; ++pair) {
    const double large = 1e9 / 3 + pair / 3.0;
    flows.push_back(-large);
    flows.push_back(large);
  }
  flows.push_back(-1e9);  // no run that reaches into the small flows sums above them
  for (int k = 0; k < 5000; ++k) flows.push_back(0.05 / 3 * (1 + k % 11) + (k > 4000 ? 1e-3 : 0));
  FiguresAccumulator accumulator("p", {1, {}});
  for (double flow : flows) accumulator.add(flow);
  const ProfileFigures f = accumulator.finish();
  double best = 0.0;
  std::size_t bestStart = 0;
  for (std::size_t start = 100001; start + 60 <= flows.size(); ++start) {
    long double sum = 0.0L;
    for (std::size_t k = start; k < start + 60; ++k) sum += flows[k];
    if (static_cast<double>(sum / 60) > best) {
      best = static_cast<double>(sum / 60);
      bestStart = start;
    }
  }
  ASSERT_EQ(f.maxVolumes[1].minutes, 60);
  EXPECT_NEAR(*f.maxVolumes[1].litres, best, 1e-15);
  expectTime(f.maxVolumes[1].at, timeOf(static_cast<std::int64_t>(bestStart), 1), "60");
}

TEST(Simultaneity, PeakOfTheSumOverTheSumOfPeaks) {
  const Tenths a = {100, 0, 0, 50};
  const Tenths b = {0, 100, 0, 50};
  Tenths sum(4);
  std::transform(a.begin(), a.end(), b.begin(), sum.begin(), std::plus<>());
  const std::vector<ProfileFigures> inputs = {figuresOf(a, 60), figuresOf(b, 60)};
  EXPECT_EQ(*simultaneity(inputs, figuresOf(sum, 60)), 0.5);
  const std::vector<ProfileFigures> same = {figuresOf(a, 60), figuresOf(a, 60)};
  EXPECT_EQ(*simultaneity(same, figuresOf({200, 0, 0, 100}, 60)), 1.0);
  const std::vector<ProfileFigures> dry = {figuresOf({0, 0}, 60), figuresOf({0, 0}, 60)};
  EXPECT_FALSE(simultaneity(dry, figuresOf({0, 0}, 60)).has_value());
  EXPECT_FALSE(simultaneity(inputs, figuresOf({}, 60)).has_value());
}

TEST(ReportedWindows, StepHourDayAndExtrasOnceEach) {
  EXPECT_EQ(reportedWindows({6, {}}), (std::vector<int>{6, 60, 1440}));
  EXPECT_EQ(reportedWindows({60, {}}), (std::vector<int>{60, 1440}));
  EXPECT_EQ(reportedWindows({1, {10080, 15, 60, 15}}), (std::vector<int>{1, 15, 60, 1440, 10080}));
  EXPECT_TRUE(isValidWindow(6, 30));
  EXPECT_FALSE(isValidWindow(6, 10));
  EXPECT_FALSE(isValidWindow(6, 0));
  EXPECT_FALSE(isValidWindow(6, -6));
  EXPECT_FALSE(isValidStep(7));
  EXPECT_TRUE(isValidStep(60));
}

}  // namespace
