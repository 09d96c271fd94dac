// The inputs of a command: options, volumes looked up as standard profiles, shifts per input.
#include "cli/input_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <set>

#include "cli/command_failure.h"
#include "cli/pass_failure.h"
#include "failure/run_error.h"
#include "platform/file_system.h"
#include "profiles/standard_name.h"

namespace {

// 99900 litres is 999 hectolitres, the largest volume a standard name can carry.
constexpr std::int32_t kLargestVolume = 99900;  // the standard names have three digits of hl
constexpr std::int64_t kLargestShiftDays = 1000000;
constexpr std::int64_t kMinutesPerDay = 1440;

// Only text made entirely of digits counts as a volume, so "+300", "3e2" or an empty word are
// taken as paths.
bool isVolumeText(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// from_chars must consume the whole text, and the value must be a multiple of 100 within
// 100..99900. For example, "250" and "100000" are both refused with a usage error.
std::int32_t volumeFromText(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 100 ||
      value > kLargestVolume || value % 100 != 0) {
    failUsage(text + ": a daily volume is a multiple of 100 litres from 100 to " +
              std::to_string(kLargestVolume));
  }
  return static_cast<std::int32_t>(value);
}

// Both slash kinds end a folder: "a\\b/c.txt" gives "c.txt", and a path without either is returned
// whole.
std::string fileNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A given --step always wins. A volume input needs --step because its file name is built from the
// step. Otherwise only the first input's file name is read, and its time scale becomes the step
// for every input.
std::int16_t settleStep(const InputOptions& options) {
  if (options.step != 0) return static_cast<std::int16_t>(options.step);
  for (const std::string& input : options.inputs) {
    if (isVolumeText(input)) failUsage("a daily volume as input needs --step (1, 6 or 60)");
  }
  std::optional<StandardNameParts> parts = parseStandardFileName(fileNameOf(options.inputs[0]));
  if (!parts) {
    failUsage("give --step: the step cannot be read from the name of " + options.inputs[0]);
  }
  return parts->timeScale;
}

// --shift and --stagger cannot be used together, and --shift needs exactly one number per input.
// --stagger gives k × D, so D = 7 with three inputs gives 0, 7 and 14. Every shift is then bounded
// to ±1,000,000 days.
std::vector<std::int64_t> settleShiftDays(const InputOptions& options) {
  std::size_t count = options.inputs.size();
  if (!options.shiftDays.empty() && options.staggerDays) {
    failUsage("--shift and --stagger exclude each other");
  }
  std::vector<std::int64_t> days(count, 0);
  if (!options.shiftDays.empty()) {
    if (options.shiftDays.size() != count) {
      failUsage("--shift needs one number of days per input (" +
                std::to_string(options.shiftDays.size()) + " given for " + std::to_string(count) +
                " inputs)");
    }
    days = options.shiftDays;
  } else if (options.staggerDays) {
    for (std::size_t k = 0; k < count; ++k) {
      days[k] = static_cast<std::int64_t>(k) * *options.staggerDays;
    }
  }
  for (std::int64_t shift : days) {
    if (shift < -kLargestShiftDays || shift > kLargestShiftDays) {
      failUsage("a shift is at most " + std::to_string(kLargestShiftDays) + " days");
    }
  }
  return days;
}

// The litres become hectolitres for the standard file name, which is looked up in --dir regardless
// of case. The result is marked fromVolume and keeps the litres as its daily volume.
JobInput lookUpVolume(const InputOptions& options, std::int16_t step, const std::string& text) {
  std::int32_t litres = volumeFromText(text);
  std::string name = standardProfileFileName(step, static_cast<std::int16_t>(litres / 100));
  std::string wanted = pathInFolder(options.folder, name);
  std::optional<platform::PathText> found = platform::findRegularFileIgnoringCase(wanted);
  if (!found) {
    failWith(failure::kFileNotFound, wanted + ": no profile of " + text +
                                         " litres a day at a step of " + std::to_string(step) +
                                         " minutes");
  }
  return JobInput{found->chars, litres, true, 0};
}

// A path carries a daily volume only when its name parses as a standard name at the same step. A
// standard name at another step leaves it empty, which drops the year summary's daily line.
JobInput takePath(std::int16_t step, const std::string& path) {
  JobInput input{path, std::nullopt, false, 0};
  std::optional<StandardNameParts> parts = parseStandardFileName(fileNameOf(path));
  if (parts && parts->timeScale == step) input.dailyVolume = parts->hectolitres * 100;
  return input;
}

// n & (n - 1) clears the lowest set bit, so it is zero only for a single bit: 8 & 7 is 0, while 6
// & 5 is 4.
bool isPowerOfTwo(std::int32_t n) {
  return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace

void addInputOptions(CLI::App& command, InputOptions& options) {
  command
      .add_option("INPUT", options.inputs,
                  "a daily volume in litres (the standard profile at --step in --dir) or the "
                  "path of a profile file; as many as needed, in the order of addition")
      ->required();
  command.add_option("-t,--step", options.step, "step of the profiles in minutes: 1, 6 or 60")
      ->check(CLI::IsMember({1, 6, 60}));
  command.add_option("-C,--dir", options.folder,
                     "folder where volumes are looked up (default: the current folder)");
  command
      .add_option_function<std::string>(
          "--shift",
          [&options](const std::string& text) { options.shiftDays = parseShiftList(text); },
          "whole days to shift each input by, one per input in input order (e.g. 0,7,-3); "
          "the end of an input wraps to its front")
      ->type_name("D1,D2,...");
  command.add_option_function<std::int64_t>(
      "--stagger", [&options](std::int64_t days) { options.staggerDays = days; },
      "shift the k-th input (from 0) by k x D days");
  command.add_flag("-q,--quiet", options.quiet, "no progress display");
}

// The text is split at commas, and the last piece runs to the end of the text. A leading '+' is
// skipped before from_chars reads the number, so "0,+7,-3" gives {0, 7, -3}. An empty piece, as in
// "0,,3" or a trailing comma, throws a ValidationError that CLI11 reports as a parse error.
std::vector<std::int64_t> parseShiftList(const std::string& text) {
  std::vector<std::int64_t> days;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? comma : comma - start);
    const char* begin = piece.data();
    if (!piece.empty() && piece[0] == '+') ++begin;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(begin, piece.data() + piece.size(), value);
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) {
      throw CLI::ValidationError("--shift", "\"" + piece + "\" is not a whole number of days");
    }
    days.push_back(value);
    if (comma == std::string::npos) return days;
    start = comma + 1;
  }
}

// The step and all shifts are settled once, before any input is looked up, so their usage errors
// come first. Each input is a volume or a path, and its name is checked against kNameCapacity.
JobInputs resolveInputs(const InputOptions& options) {
  JobInputs job;
  job.step = settleStep(options);
  std::vector<std::int64_t> shifts = settleShiftDays(options);
  for (std::size_t k = 0; k < options.inputs.size(); ++k) {
    const std::string& text = options.inputs[k];
    JobInput input =
        isVolumeText(text) ? lookUpVolume(options, job.step, text) : takePath(job.step, text);
    if (input.path.size() > kNameCapacity) {
      failUsage(input.path + ": a name of at most " + std::to_string(kNameCapacity) +
                " characters");
    }
    input.shiftDays = shifts[k];
    job.inputs.push_back(std::move(input));
  }
  return job;
}

// The cap on open files is set before the first input opens. Each open or rotation reports through
// the pending failure code. A shift turns days into records: 7 days at a step of 6 is 7 × 240 =
// 1680.
void openJobInputs(Superposition& engine, const JobInputs& job) {
  // Any number of inputs: those beyond the limit on open files are opened for each read.
  engine.holdInputsOpenAtMost(platform::inputFilesHeldOpenAtMost());
  for (std::size_t k = 0; k < job.inputs.size(); ++k) {
    engine.openInput(job.inputs[k].path);
    if (pendingFailure() != 0)
      failWith(pendingFailure(), fileFailureMessage(job.inputs[k].path, pendingFailure()));
    if (job.inputs[k].shiftDays == 0) continue;
    engine.rotateInput(k, job.inputs[k].shiftDays * (kMinutesPerDay / job.step));
    if (pendingFailure() != 0) failReadingInput(engine, job, k);
  }
}

// A standard name is given only when every input came from a volume whose hectolitres are a power
// of two, the volumes all differ and their total stays under 1000 hl. For example, 200 + 400 gives
// 6 hl, while two inputs of 200 or one of 300 give none. fromVolume is tested first, so
// dailyVolume is always set when it is read.
std::optional<std::string> standardOutputName(const InputOptions& options, const JobInputs& job) {
  std::set<std::int32_t> volumes;
  std::int32_t total = 0;
  for (const JobInput& input : job.inputs) {
    if (!input.fromVolume || !isPowerOfTwo(*input.dailyVolume / 100)) return std::nullopt;
    if (!volumes.insert(*input.dailyVolume).second) return std::nullopt;
    total += *input.dailyVolume;
  }
  if (total / 100 >= 1000) return std::nullopt;
  return pathInFolder(options.folder,
                      standardProfileFileName(job.step, static_cast<std::int16_t>(total / 100)));
}

// An empty folder or "." gives the bare name. A folder already ending in a slash is not given a
// second one: "data/" and "data" both give "data/" followed by the name.
std::string pathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}
