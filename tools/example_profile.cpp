// Makes the draw-offs of an example profile minute by minute, then steps, scaling and rounding.
#include "example_profile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "random_source.h"

namespace {

constexpr std::uint32_t kSeed = 20240601;

// Relative weight of each hour of the day as start of a draw-off: little at night, peaks in
// the morning and in the evening.
constexpr std::array<int, 24> kHourWeights = {1, 1, 1, 1, 1, 3, 10, 14, 10, 6, 5, 5,
                                              6, 5, 4, 4, 4, 6, 9,  11, 10, 8, 5, 2};

struct DrawOffKind {
  double share;  // cumulative probability bound of this kind
  int minMinutes;
  int maxMinutes;
  double minRate;  // litres per hour
  double maxRate;
};

// Hand washing and kitchen tap, washing up, shower.
constexpr std::array<DrawOffKind, 3> kDrawOffKinds = {{
    {0.55, 1, 1, 120.0, 360.0},
    {0.85, 1, 3, 300.0, 600.0},
    {1.00, 4, 10, 420.0, 720.0},
}};

int drawStartMinute(RandomSource& random) {
  constexpr int kTotalWeight = std::accumulate(kHourWeights.begin(), kHourWeights.end(), 0);
  int pick = random.inRange(0, kTotalWeight - 1);
  int hour = 0;
  while (pick >= kHourWeights[hour]) pick -= kHourWeights[hour++];
  return hour * 60 + random.inRange(0, 59);
}

const DrawOffKind& drawKind(RandomSource& random) {
  const double u = random.unit();
  for (const DrawOffKind& kind : kDrawOffKinds) {
    if (u < kind.share) return kind;
  }
  return kDrawOffKinds.back();
}

// Adds draw-offs to one day until its own volume (the daily volume varied by day) is reached.
void fillDay(std::vector<double>& rates, std::size_t dayStart, int dayIndex, int dailyVolume,
             RandomSource& random) {
  const bool weekend = dayIndex % 7 >= 5;
  const double dayLitres = dailyVolume * random.between(0.7, 1.3) * (weekend ? 1.15 : 1.0);
  double litres = 0.0;
  while (litres < dayLitres) {
    const DrawOffKind& kind = drawKind(random);
    const int minutes = random.inRange(kind.minMinutes, kind.maxMinutes);
    const double rate = std::floor(random.between(kind.minRate, kind.maxRate));
    const std::size_t start = dayStart + static_cast<std::size_t>(drawStartMinute(random));
    for (int m = 0; m < minutes && start + m < rates.size(); ++m) rates[start + m] += rate;
    litres += rate * minutes / 60.0;
  }
}

// Record units that make one litre of year load: a unit is 1 l/h at steps 1 and 6 and 0.1 l/h
// at step 60, counted for `timeStep` minutes.
std::int64_t unitsPerLitre(int timeStep) {
  return timeStep == 1 ? 60 : 10;
}

// Moves the total to `target` by one unit per value, from the last draw-off backwards; a value
// is never taken below one unit, so no draw-off disappears and none turns negative.
void adjustTotal(std::vector<std::int64_t>& units, std::int64_t target) {
  std::int64_t missing = target - std::accumulate(units.begin(), units.end(), std::int64_t{0});
  while (missing != 0) {
    const std::int64_t before = missing;
    for (std::size_t i = units.size(); i-- > 0 && missing != 0;) {
      if (missing > 0 && units[i] > 0) {
        ++units[i];
        --missing;
      } else if (missing < 0 && units[i] > 1) {
        --units[i];
        ++missing;
      }
    }
    if (missing == before) break;  // nothing left to adjust (an all-zero profile)
  }
}

}  // namespace

std::vector<double> makeMinuteRates(int dailyVolume, int years) {
  const int days = kDaysPerYear * years;
  std::vector<double> rates(static_cast<std::size_t>(days) * kMinutesPerDay, 0.0);
  RandomSource random(kSeed + static_cast<std::uint32_t>(dailyVolume));
  for (int day = 0; day < days; ++day) {
    fillDay(rates, static_cast<std::size_t>(day) * kMinutesPerDay, day, dailyVolume, random);
  }
  return rates;
}

std::vector<std::int64_t> makeStepUnits(const std::vector<double>& minuteRates, int timeStep,
                                        std::int64_t targetLitres) {
  const std::size_t step = static_cast<std::size_t>(timeStep);
  const double rawLitres = std::accumulate(minuteRates.begin(), minuteRates.end(), 0.0) / 60.0;
  const double scale = rawLitres > 0.0 ? targetLitres / rawLitres : 0.0;
  const double unitsPerRate = timeStep == 60 ? 10.0 : 1.0;
  std::vector<std::int64_t> units(minuteRates.size() / step, 0);
  for (std::size_t i = 0; i < units.size(); ++i) {
    double sum = 0.0;
    for (std::size_t m = i * step; m < (i + 1) * step; ++m) sum += minuteRates[m];
    units[i] = static_cast<std::int64_t>(std::floor(sum / timeStep * scale * unitsPerRate + 0.5));
  }
  adjustTotal(units, targetLitres * unitsPerLitre(timeStep));
  return units;
}

void appendRecordLine(std::string& out, std::int64_t units, int timeStep) {
  std::array<char, 32> digits{};
  char* end = std::to_chars(digits.data(), digits.data() + digits.size(), units).ptr;
  std::string text(digits.data(), end);
  std::size_t width = 6;
  if (timeStep == 60) {
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    text.insert(text.size() - 1, 1, '.');
    width = 7;
  }
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
  out += "\r\n";
}

double litresOfUnits(const std::vector<std::int64_t>& units, int timeStep) {
  const std::int64_t total = std::accumulate(units.begin(), units.end(), std::int64_t{0});
  return static_cast<double>(total) / static_cast<double>(unitsPerLitre(timeStep));
}
