// `superpose resample`: the superposed inputs as a profile at another step.
#pragma once

#include <optional>
#include <string>

#include "cli/input_options.h"

namespace CLI {
class App;
}

struct ResampleOptions {
  InputOptions inputs;
  int to = 0;                   // the new step in minutes
  std::optional<int> decimals;  // none: the usual layout of the new step
  std::string output;
};

CLI::App* addResampleCommand(CLI::App& app, ResampleOptions& options);
// Writes the new profile and prints the volume and peak flow before and after.
// Failures: CommandFailure, nothing written.
void runResampleCommand(const ResampleOptions& options);
