// The rules shared by the figures: valid steps and windows, heat, simultaneity, clock texts.
#include "analysis/profile_figures.h"

#include <algorithm>

namespace {
constexpr int kMinutesOfDay = 1440;
}

// A step must divide the day evenly so that every day holds a whole number of records: 6 gives 240
// records a day, while 7 is refused because 1440 % 7 is 5.
bool isValidStep(int stepMinutes) {
  return stepMinutes > 0 && kMinutesOfDay % stepMinutes == 0;
}

// The step is checked first, so no window is valid at an invalid step; at a step of 6, a 60-minute
// window is valid (10 records) but 45 minutes is not.
bool isValidWindow(int stepMinutes, int windowMinutes) {
  return isValidStep(stepMinutes) && windowMinutes > 0 && windowMinutes % stepMinutes == 0;
}

std::vector<int> reportedWindows(const FiguresOptions& options) {
  std::vector<int> windows = {options.stepMinutes, 60, kMinutesOfDay};
  windows.insert(windows.end(), options.extraWindowMinutes.begin(),
                 options.extraWindowMinutes.end());
  // std::unique drops only adjacent repeats, so the sort must come first; at a step of 60 with no
  // extras, {60, 60, 1440} becomes {60, 1440}.
  std::sort(windows.begin(), windows.end());
  windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
  return windows;
}

// For example, 100 litres warmed from 10 to 60 °C gives 100 × 1.163 × 50 / 1000 = 5.815 kWh.
double heatKwh(double litres, double coldC, double hotC) {
  return litres * kWaterHeatWhPerLitreKelvin * (hotC - coldC) / 1000.0;
}

std::optional<double> simultaneity(const std::vector<ProfileFigures>& inputs,
                                   const ProfileFigures& sum) {
  if (!sum.peakFlow) return std::nullopt;
  double peaks = 0.0;
  for (const ProfileFigures& input : inputs) {
    if (!input.peakFlow) return std::nullopt;
    peaks += *input.peakFlow;
  }
  if (!(peaks > 0.0)) return std::nullopt;
  return *sum.peakFlow / peaks;
}

// Each field is written as two digits from its tens and units: 605 gives 10 hours and 5 minutes,
// "10:05".
std::string clockText(int minuteOfDay) {
  int hours = minuteOfDay / 60;
  int minutes = minuteOfDay % 60;
  return {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10), ':',
          static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10)};
}
