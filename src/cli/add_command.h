// `superpose add`: superposes the inputs into a new profile, with no questions.
#pragma once

#include <string>

#include "cli/input_options.h"

namespace CLI {
class App;
}

struct AddOptions {
  InputOptions inputs;
  std::string output;  // empty: the standard name, where the inputs give one
};

CLI::App* addAddCommand(CLI::App& app, AddOptions& options);
// Writes the profile and prints the year summary. Failures: CommandFailure, nothing written.
void runAddCommand(const AddOptions& options);
