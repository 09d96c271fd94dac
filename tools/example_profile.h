// Makes one example profile: a year (or several) of domestic hot-water draw-offs for a daily
// volume, as whole flow values at a time step, rendered in the profile text format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMinutesPerDay = 1440;
inline constexpr int kDaysPerYear = 365;

// Flow rates in litres per hour, one per minute, for `years` consecutive 365-day years.
// Deterministic for a volume; the rates add up to roughly 365 x years x dailyVolume litres.
std::vector<double> makeMinuteRates(int dailyVolume, int years);

// The profile at `timeStep` (1, 6 or 60) in record units: litres per hour at steps 1 and 6,
// tenths of litres per hour at step 60. The minute rates are averaged over each step, scaled,
// rounded, and a few values at the end are adjusted so that the year load is exactly
// `targetLitres`.
std::vector<std::int64_t> makeStepUnits(const std::vector<double>& minuteRates, int timeStep,
                                        std::int64_t targetLitres);

// Appends one record line: width 6 and no decimals at steps 1 and 6, width 7 and one decimal
// at step 60, then CR LF. A value too wide for its width is written whole.
void appendRecordLine(std::string& out, std::int64_t units, int timeStep);

// The year load in litres that record units stand for at a time step (sum of value / 60 x step).
double litresOfUnits(const std::vector<std::int64_t>& units, int timeStep);
