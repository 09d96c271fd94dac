// `superpose add`: the inputs resolved, the engine's pass into the output, the year summary.
#include "cli/add_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/command_failure.h"
#include "cli/output_guard.h"
#include "cli/pass_failure.h"
#include "cli/pass_report.h"
#include "failure/run_error.h"
#include "numbers/number_format.h"

namespace {

// An explicit --output is used exactly as given and is only checked against kNameCapacity.
// Otherwise the name comes from standardOutputName, and when the inputs give none the command
// stops with a usage error before any input is opened.
std::string settleOutputName(const AddOptions& options, const JobInputs& job) {
  if (!options.output.empty()) {
    if (options.output.size() > kNameCapacity) {
      failUsage(options.output + ": a name of at most " + std::to_string(kNameCapacity) +
                " characters");
    }
    return options.output;
  }
  std::optional<std::string> standard = standardOutputName(options.inputs, job);
  if (!standard) {
    failUsage(
        "give --output: only different standard volumes of 100 litres times a power of two "
        "give the new profile a standard name");
  }
  return *standard;
}

// The dialogue's year summary, without its final wait.
void printYearSummary(Real48 yearLitres, const JobInputs& job, const std::string& outputName) {
  std::string text =
      "    Total load during the year = " + std::string(formatReal(yearLitres, 6, 0).view()) +
      " litres\n";
  // The daily line is printed only when every input carries a daily volume. One path input whose
  // name gives no volume at the step clears dailyTotalKnown, while value_or(0) still lets the loop
  // finish.
  std::int32_t dailyTotal = 0;
  bool dailyTotalKnown = true;
  for (const JobInput& input : job.inputs) {
    if (!input.dailyVolume) dailyTotalKnown = false;
    dailyTotal += input.dailyVolume.value_or(0);
  }
  if (dailyTotalKnown) {
    text += "                               = 365 days * " +
            std::string(formatInteger(dailyTotal, 0).view()) + " l/day\n";
  }
  text += "New file: " + outputName + "\n";
  std::fputs(text.c_str(), stdout);
}

}  // namespace

CLI::App* addAddCommand(CLI::App& app, AddOptions& options) {
  CLI::App* command =
      app.add_subcommand("add", "Superpose the inputs, record by record, into a new profile");
  addInputOptions(*command, options.inputs);
  command->add_option("-o,--output", options.output,
                      "the new profile, exactly as named (default: the standard name of the "
                      "summed volume in --dir, where the inputs give one)");
  return command;
}

// The output name is settled before the engine opens anything, so a usage error there leaves every
// file untouched.
void runAddCommand(const AddOptions& options) {
  JobInputs job = resolveInputs(options.inputs);
  std::string outputName = settleOutputName(options, job);
  Superposition engine(job.step);
  OutputGuard guard(engine);
  openJobInputs(engine, job);
  // The inputs are opened before this check and the check runs before createOutput, so an output
  // naming an input fails before that input could be overwritten.
  if (engine.designatesAnInput(outputName.c_str())) {
    failUsage(outputName + ": the new profile would replace one of the inputs; nothing written");
  }
  engine.createOutput(outputName);
  // createOutput reports through the pending failure code, not by throwing. The code is read,
  // cleared and turned into a CommandFailure that names the output.
  if (pendingFailure() != 0) {
    std::uint16_t code = pendingFailure();
    clearPendingFailure();
    failWith(code, fileFailureMessage(outputName, code));
  }
  // The report shows progress unless --quiet was given.
  PassReport report(engine, !options.inputs.quiet);
  runCommandPass(engine, job, outputName, report);
  report.warnAboutLengths(job);
  printYearSummary(commandYearLoad(engine), job, outputName);
}
