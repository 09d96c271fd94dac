// The figures of a load profile that water heaters, storage and pipes are sized from, the
// series behind its charts, and the summary of several profiles and their sum.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/flow_histogram.h"

// Heat to warm one litre of water by one kelvin, water taken as 1 kg per litre.
inline constexpr double kWaterHeatWhPerLitreKelvin = 1.163;
inline constexpr double kDefaultColdC = 10.0;
inline constexpr double kDefaultHotC = 60.0;
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kHoursPerDay = 24;

// Where a record starts: the day of the profile (1 for the first) and the minute of that day.
struct RecordTime {
  std::int64_t day = 1;
  int minuteOfDay = 0;
};

// What the figures are computed with.
struct FiguresOptions {
  int stepMinutes = 6;
  std::vector<int> extraWindowMinutes;  // beside one step, 60 and 1440 minutes
  double coldC = kDefaultColdC;
  double hotC = kDefaultHotC;
};

// A step the figures work with: a positive divisor of the 1440 minutes of a day.
bool isValidStep(int stepMinutes);
// A window the figures work with: a positive multiple of the step.
bool isValidWindow(int stepMinutes, int windowMinutes);
// The windows reported: one step, 60 and 1440 minutes and the extra ones, ascending, each once.
// Every window must be valid at the step.
std::vector<int> reportedWindows(const FiguresOptions& options);

// The most drawn in any run of consecutive records that covers a window.
struct WindowFigure {
  int minutes = 0;
  // All three empty when the profile is shorter than the window: no run covers it.
  std::optional<double> litres;
  std::optional<double> kwh;
  std::optional<RecordTime> at;  // where the first run with that volume starts
};

// The day (from midnight to midnight of the profile) with the largest volume, first such day;
// a last day cut short by the end of the profile takes part too.
struct LargestDay {
  std::int64_t day = 0;  // 1 for the first day; 0 when the profile has no records
  double litres = 0.0;
  std::array<std::optional<double>, kHoursPerDay> hourlyMeanFlow;  // l/h; empty: no record
  std::vector<double> cumulativeLitres;  // drawn by the end of each of its records
};

struct ProfileFigures {
  std::string name;
  int stepMinutes = 0;
  std::int64_t records = 0;
  double days = 0.0;
  double volumeLitres = 0.0;
  std::optional<double> meanDailyLitres;  // empty without records
  std::optional<double> peakFlow;         // l/h; empty without records
  std::optional<RecordTime> peakAt;       // its first record
  std::vector<WindowFigure> maxVolumes;   // by ascending window
  double energyKwh = 0.0;
  std::optional<double> peakPowerKw;
  std::array<double, kMonthsPerYear> monthlyLitres{};
  std::int64_t drawOffs = 0;                  // runs of consecutive records above 0
  std::optional<double> flowShare;            // records above 0 / records; empty without records
  std::optional<double> meanFlowWhenDrawing;  // l/h; empty without a record above 0
  std::array<std::optional<double>, kHoursPerDay> meanDayFlow;  // l/h; empty: no record
  LargestDay largestDay;
  std::vector<DurationPoint> durationCurve;
};

// Heat in kWh to warm `litres` from coldC to hotC.
double heatKwh(double litres, double coldC, double hotC);

// The peak flow of the sum over the sum of the inputs' peak flows. Empty (not defined) when
// that sum is not above 0 or a profile has no records.
std::optional<double> simultaneity(const std::vector<ProfileFigures>& inputs,
                                   const ProfileFigures& sum);

// What the reports show: every input and, with two or more, their sum.
struct StatsSummary {
  std::vector<ProfileFigures> inputs;
  std::optional<ProfileFigures> sum;
  std::optional<double> simultaneity;
  double coldC = kDefaultColdC;
  double hotC = kDefaultHotC;
};

// "hh:mm" of a minute of the day.
std::string clockText(int minuteOfDay);
