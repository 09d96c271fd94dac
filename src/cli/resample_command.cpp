// `superpose resample`: the inputs' sums fed one at a time to the resampler, whose record lines
// go to the output; then the figures that show what the new step kept.
#include "cli/resample_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/command_failure.h"
#include "cli/output_file_sink.h"
#include "cli/sum_pass.h"
#include "exchange/profile_resampler.h"
#include "exchange/shortest_number.h"
#include "failure/run_error.h"

namespace {

// All checks run before any input is opened or any output is created, so a usage error leaves no
// file behind.
void checkResampleOptions(const ResampleOptions& options) {
  if (!isStepOfDay(options.to)) {
    failUsage("--to " + std::to_string(options.to) +
              ": the new step is a whole number of minutes that divides a day (1440), such as "
              "1, 5, 6, 10, 15, 30, 60 or 1440");
  }
  // The decimals are checked only when given; when left empty, the new step's usual layout is
  // used.
  if (options.decimals && (*options.decimals < 0 || *options.decimals > kMaxRecordDecimals)) {
    failUsage("--decimals " + std::to_string(*options.decimals) + ": from 0 to " +
              std::to_string(kMaxRecordDecimals));
  }
  checkOutputName(options.output);
}

// Shows a value with the fewest decimal digits that still give it back exactly.
std::string flowText(Real48 flow) {
  return std::string(shortestText(decimalDouble(flow)).view());
}

// A summed volume beyond the real type stops the command with the overflow code.
void checkVolume(RealResult volume) {
  if (volume.overflow) {
    failWith(failure::kOverflow, "the volume: " + describeFailureCode(failure::kOverflow));
  }
}

// lastRecordMinutes is how far the final, partial step reaches. Zero means the profile ended on a
// boundary of the new step, and no warning is given.
void warnAboutLastRecord(const ResampleSummary& summary, int newStep) {
  if (summary.lastRecordMinutes == 0) return;
  std::string line = "superpose: warning: the profile ends " +
                     std::to_string(summary.lastRecordMinutes) + " minutes into a " +
                     std::to_string(newStep) +
                     "-minute step: its last record is the mean flow over those minutes\n";
  std::fputs(line.c_str(), stderr);
}

// The summary goes to standard output; the warnings go to standard error.
void printSummary(const ResampleSummary& summary, int oldStep, int newStep,
                  const std::string& outputName) {
  std::string text = "    Records:   " + std::to_string(summary.oldRecords) + " at " +
                     std::to_string(oldStep) + " min -> " + std::to_string(summary.newRecords) +
                     " at " + std::to_string(newStep) + " min\n";
  text += "    Volume:    " + flowText(summary.volumeBefore.value) + " litres before, " +
          flowText(summary.volumeAfter.value) + " litres after\n";
  text += "    Peak flow: " + flowText(summary.peakBefore) + " l/h before, " +
          flowText(summary.peakAfter) + " l/h after\n";
  text += "New file: " + outputName + "\n";
  std::fputs(text.c_str(), stdout);
}

}  // namespace

CLI::App* addResampleCommand(CLI::App& app, ResampleOptions& options) {
  CLI::App* command = app.add_subcommand(
      "resample", "Write the superposed inputs as a profile at another step, keeping the volume");
  addInputOptions(*command, options.inputs);
  command
      ->add_option("--to", options.to,
                   "the new step in minutes, a divisor of a day: 1, 2, 3, 5, 6, 10, 12, 15, 20, "
                   "30, 60, ... 1440")
      ->required();
  // A callback sets decimals only when the option appears, so an absent --decimals stays empty.
  command
      ->add_option_function<int>(
          "--decimals", [&options](int decimals) { options.decimals = decimals; },
          "decimals of the records (0 to 9; default: none at steps 1 and 6, one otherwise); the "
          "records are right-aligned in 6 characters plus one per decimal")
      ->type_name("N");
  command->add_option("-o,--output", options.output, "the new profile")->required();
  return command;
}

// The order matters. The options are checked first, then SumPass opens the inputs and refuses an
// output that would replace one of them. Only after that is the temporary output created, and the
// resampler writes into it.
void runResampleCommand(const ResampleOptions& options) {
  checkResampleOptions(options);
  JobInputs job = resolveInputs(options.inputs);
  SumPass pass(options.inputs, job, options.output);
  OutputFileSink output(options.output);
  ProfileResampler resampler(job.step, options.to, recordLayout(options.to, options.decimals),
                             output);
  // The true argument makes the pass warn about inputs of other lengths after it ends.
  pass.run([&resampler](Real48 sum) { resampler.take(sum); }, true);
  ResampleSummary summary = resampler.finish();
  // Both volumes are checked before close. On an overflow, the sink's destructor discards the
  // unfinished file, so it never takes its name.
  checkVolume(summary.volumeBefore);
  checkVolume(summary.volumeAfter);
  output.close();
  // The warning and the summary come only after the file is in place, so a failed close prints
  // neither.
  warnAboutLastRecord(summary, options.to);
  printSummary(summary, job.step, options.to, options.output);
}
