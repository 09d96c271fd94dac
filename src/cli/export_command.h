// `superpose export`: the superposed inputs in the file format of a simulation program.
#pragma once

#include <optional>
#include <string>

#include "cli/input_options.h"

namespace CLI {
class App;
}

struct ExportCommandOptions {
  InputOptions inputs;
  std::string format;
  std::string unit = "l/h";
  std::optional<std::string> start;  // csv only
  bool crlf = false;
  std::optional<std::string> table;  // modelica only
  std::string output;
};

CLI::App* addExportCommand(CLI::App& app, ExportCommandOptions& options);
// Writes the file; for EnergyPlus prints the fields that read it. Failures: CommandFailure,
// nothing written.
void runExportCommand(const ExportCommandOptions& options);
