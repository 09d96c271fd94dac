// `superpose stats`: the figures of every input and of their sum, as a table, JSON or an SVG
// picture. The same inputs as `add`; no profile is written.
#pragma once

#include <string>
#include <vector>

#include "analysis/profile_figures.h"
#include "cli/input_options.h"

namespace CLI {
class App;
}

struct StatsOptions {
  InputOptions inputs;
  std::vector<int> windowMinutes;
  double coldC = kDefaultColdC;
  double hotC = kDefaultHotC;
  bool json = false;
  std::string svgPath;  // empty: no picture
};

CLI::App* addStatsCommand(CLI::App& app, StatsOptions& options);
// Prints the table (or the JSON) and writes the picture when asked for. Failures:
// CommandFailure, with nothing written.
void runStatsCommand(const StatsOptions& options);
