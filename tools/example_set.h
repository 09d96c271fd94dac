// The set of example profiles the tool writes: which volumes and steps, under which names.
#pragma once

#include <string>
#include <vector>

#include "tool_options.h"

inline constexpr int kStandardVolumes[] = {100, 200, 400, 800, 1600, 3200};
inline constexpr int kTimeSteps[] = {1, 6, 60};

// The six standard volumes, then `copies` further volumes that are not 100 x a power of two:
// 300, 500, 600, 700, 900, 1000, ... litres per day.
std::vector<int> exampleVolumes(int copies);

// The standard file name TTDHWVVV.txt: step with two digits, volume in hectolitres with three.
std::string profileFileName(int timeStep, int dailyVolume);

// The whole profile file as text: every record line of `years` years.
std::string renderProfile(int timeStep, int dailyVolume, int years);

// Writes every profile the options ask for into the folder (made if missing), then the marker
// file ".complete". Returns an empty text, or what failed.
std::string writeExampleSet(const ToolOptions& options);
