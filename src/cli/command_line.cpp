// The command line: parses the arguments with CLI11, runs the chosen command, and turns its
// failure into one line on standard error and an exit status.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/add_command.h"
#include "cli/command_failure.h"
#include "cli/export_command.h"
#include "cli/resample_command.h"
#include "cli/stats_command.h"
#include "failure/run_error.h"
#include "platform/break_signal.h"
#include "version.h"

namespace {

constexpr const char* kDescription =
    "Superposes domestic-hot-water load profiles: text files with a year of flow rates in "
    "litres per hour, one per line, at a step of 1, 6 or 60 minutes.\n"
    "Without arguments, superpose starts the classic dialogue, which asks for the step and the "
    "daily volumes.";

// An empty message, as for the break signal, prints no line. The hint names the chosen command
// when one was parsed, e.g. "Try 'superpose add --help'", and otherwise only "superpose".
int reportFailure(const CommandFailure& failure, const std::string& commandName) {
  if (!failure.message.empty()) {
    std::string line = "superpose: " + failure.message + "\n";
    std::fputs(line.c_str(), stderr);
  }
  if (failure.usage) {
    std::string hint = "Try 'superpose" + (commandName.empty() ? "" : " " + commandName) +
                       " --help' for more information.\n";
    std::fputs(hint.c_str(), stderr);
  }
  return failure.exitStatus;
}

// Gives the first subcommand that parsed. It is empty when parsing failed before any command word
// was recognised, so the hint then points to the program's own --help.
std::string chosenCommandName(const CLI::App& app) {
  for (const CLI::App* command : app.get_subcommands()) {
    if (command->parsed()) return command->get_name();
  }
  return "";
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  CLI::App app(kDescription, "superpose");
  app.set_version_flag("--version", "superpose " + std::string(kProgramVersion));
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 on success, 64 for a usage error, 255 for the break signal, "
      "otherwise the program's failure code (2 no such file, 3 no such folder, 5 access "
      "refused, 101 disk full, 106 a record that is not a number, 205 a sum beyond "
      "the range of numbers).");

  AddOptions addOptions;
  CLI::App* add = addAddCommand(app, addOptions);
  StatsOptions statsOptions;
  CLI::App* stats = addStatsCommand(app, statsOptions);
  ResampleOptions resampleOptions;
  CLI::App* resample = addResampleCommand(app, resampleOptions);
  ExportCommandOptions exportOptions;
  CLI::App* exportCommand = addExportCommand(app, exportOptions);

  // A first word that is no command would otherwise be taken for an input.
  std::string first = argv[1];
  // get_subcommands with an empty filter lists every registered command, and check_name matches
  // its name.
  auto isCommand = [&app](const std::string& word) {
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->check_name(word)) return true;
    }
    return false;
  };
  // Only a first word that does not start with '-' is checked, so --version and --help still reach
  // CLI11. An unknown word fails with status 64 and a hint without a command name.
  if (!first.empty() && first[0] != '-' && !isCommand(first)) {
    return reportFailure(CommandFailure{kUsageStatus, first + ": no such command", true}, "");
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& success) {
    return app.exit(success);
  } catch (const CLI::ParseError& error) {
    return reportFailure(CommandFailure{kUsageStatus, error.what(), true}, chosenCommandName(app));
  }

  // A failure code left over from earlier is cleared before the command runs. Break handling is
  // installed only around the command and removed again before returning.
  clearPendingFailure();
  platform::installBreakHandling();
  int status = 0;
  try {
    // Each run function is guarded by parsed(), so only the commands named on the command line
    // run.
    if (add->parsed()) runAddCommand(addOptions);
    if (stats->parsed()) runStatsCommand(statsOptions);
    if (resample->parsed()) runResampleCommand(resampleOptions);
    if (exportCommand->parsed()) runExportCommand(exportOptions);
  } catch (const CommandFailure& failure) {
    status = reportFailure(failure, chosenCommandName(app));
  } catch (const RunStop& stop) {
    // The break outside the pass: while a FIFO output waits for its reader, for instance.
    status = stop.exitStatus;
  }
  // Standard output is flushed before returning, so a summary printed before a failure still
  // appears.
  std::fflush(stdout);
  platform::removeBreakHandling();
  return status;
}
