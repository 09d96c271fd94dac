// The inputs every command takes: daily volumes or profile paths, the step, the folder of the
// standard profiles and the shifts, turned into the inputs of a superposition job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "superposition/superposition.h"

namespace CLI {
class App;
}

struct InputOptions {
  std::vector<std::string> inputs;
  int step = 0;        // 0: not given
  std::string folder;  // empty: the current folder
  std::vector<std::int64_t> shiftDays;
  std::optional<std::int64_t> staggerDays;
  bool quiet = false;
};

// The days of "--shift 0,7,-3". A piece that is not a whole number: CLI::ValidationError.
std::vector<std::int64_t> parseShiftList(const std::string& text);

// Adds INPUT..., --step, --dir, --shift, --stagger and --quiet to a command.
void addInputOptions(CLI::App& command, InputOptions& options);

struct JobInput {
  std::string path;                         // the name to open
  std::optional<std::int32_t> dailyVolume;  // litres a day: from a volume or a standard name
  bool fromVolume = false;
  std::int64_t shiftDays = 0;
};

struct JobInputs {
  std::int16_t step = 0;
  std::vector<JobInput> inputs;
};

// Looks up the volumes, settles the step and gives each input its shift. Usage errors and
// profiles that are not there: CommandFailure.
JobInputs resolveInputs(const InputOptions& options);

// Opens every input in order and rotates those with a shift by whole days. A failure names the
// file (and, for a bad record, its line): CommandFailure.
void openJobInputs(Superposition& engine, const JobInputs& job);

// The standard name of a summed volume beside the inputs, when the dialogue would give one:
// every input a volume, all different, each 100 litres times a power of two.
std::optional<std::string> standardOutputName(const InputOptions& options, const JobInputs& job);

// The path of a name inside the folder of --dir (the name alone for the current folder).
std::string pathInFolder(const std::string& folder, const std::string& name);
