// `superpose export`: the options checked before anything is read; for Modelica and EnergyPlus
// a first pass over the inputs counts the records and finds the peak, and a second one writes
// the file, so that the profile is read twice and never held whole.
#include "cli/export_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/command_failure.h"
#include "cli/output_file_sink.h"
#include "cli/sum_pass.h"
#include "exchange/energyplus_export.h"
#include "exchange/profile_exporter.h"
#include "exchange/start_date.h"
#include "failure/run_error.h"

namespace {

// The options as the exporter takes them; the step and inputs come with the job.
ExportOptions exportOptionsOf(const ExportCommandOptions& options) {
  // Every option is checked here before any input is resolved or read. An unknown format or unit,
  // --start outside csv, a date that is not a real day, or --table outside modelica each stop the
  // command with a usage error.
  ExportOptions result;
  std::optional<ExportFormat> format = parseExportFormat(options.format);
  if (!format) {
    failUsage("--format " + options.format + ": not a format; csv, modelica or energyplus");
  }
  result.format = *format;
  std::optional<FlowUnit> unit = parseFlowUnit(options.unit);
  if (!unit) failUsage("--unit " + options.unit + ": not a unit; l/h, l/min, l/s or kg/s");
  result.unit = *unit;
  if (options.start) {
    if (result.format != ExportFormat::csv) failUsage("--start is for the csv format only");
    result.start = parseStartDate(*options.start);
    if (!result.start) {
      failUsage("--start " + *options.start + ": not a date YYYY-MM-DD of a real day");
    }
  }
  if (options.table) {
    if (result.format != ExportFormat::modelica)
      failUsage("--table is for the modelica format only");
    result.tableName = *options.table;
  }
  result.crlf = options.crlf;
  return result;
}

// A profile the format cannot hold: refused before anything is written, with exit status 64
// but without the pointer to --help, since the options were right.
void refuseProfile(const std::string& problem) {
  // An empty problem means the format can hold the profile, and nothing is thrown. Usage stays
  // false, so only the message line is printed.
  if (!problem.empty()) throw CommandFailure{kUsageStatus, "cannot export: " + problem, false};
}

void printEnergyPlusFields(const ExportOptions& options, const ProfileSurvey& survey,
                           const std::string& outputName) {
  std::string text = "EnergyPlus reads " + outputName + " with these fields:\n";
  for (const std::string& line : energyPlusFields(options, survey)) text += line + "\n";
  std::fputs(text.c_str(), stdout);
}

}  // namespace

CLI::App* addExportCommand(CLI::App& app, ExportCommandOptions& options) {
  CLI::App* command = app.add_subcommand(
      "export", "Write the superposed inputs in the file format of a simulation program");
  addInputOptions(*command, options.inputs);
  command
      ->add_option("--format", options.format,
                   "csv (time_s,flow), modelica (a CombiTimeTable text table) or energyplus (a "
                   "Schedule:File of fractions of the peak flow)")
      ->required();
  command->add_option("--unit", options.unit,
                      "the flow's unit: l/h (default), l/min, l/s or kg/s (water as 1 kg per "
                      "litre)");
  command
      ->add_option_function<std::string>(
          "--start", [&options](const std::string& date) { options.start = date; },
          "csv: the date the profile starts, YYYY-MM-DD, for a column of local dates and times")
      ->type_name("DATE");
  command->add_flag("--crlf", options.crlf, "end the lines with CR LF instead of LF");
  command
      ->add_option_function<std::string>(
          "--table", [&options](const std::string& name) { options.table = name; },
          "modelica: the table's name (default: flow)")
      ->type_name("NAME");
  command->add_option("-o,--output", options.output, "the file to write")->required();
  return command;
}

// The options and output name are checked first, then the inputs are resolved.
// exportOptionsProblem runs only after the step and input descriptions are filled in, since it
// judges them together with the format.
void runExportCommand(const ExportCommandOptions& options) {
  ExportOptions exportOptions = exportOptionsOf(options);
  checkOutputName(options.output);
  JobInputs job = resolveInputs(options.inputs);
  exportOptions.step = job.step;
  exportOptions.inputs = describeInputs(job);
  if (std::string problem = exportOptionsProblem(exportOptions); !problem.empty()) {
    failUsage(problem);
  }
  ProfileSurvey survey;
  // Only formats that need the survey read the inputs a first time. That pass feeds each summed
  // record to the survey, and a profile the format cannot hold is refused here, before the output
  // file is opened.
  if (needsSurvey(exportOptions.format)) {
    SumPass(options.inputs, job, options.output)
        .run([&survey](Real48 sum) { survey.take(sum); }, false);
    refuseProfile(exportProfileProblem(exportOptions, survey));
  }
  // A fresh SumPass reads the inputs again from the start for the writing pass. The sink is opened
  // only after the survey has passed.
  SumPass pass(options.inputs, job, options.output);
  OutputFileSink output(options.output);
  // The exporter is built from the options and the survey before any record is written.
  // checkWritten runs before the records follow, so a failure while starting the file stops the
  // command at once.
  std::unique_ptr<ProfileExporter> exporter = startExport(exportOptions, survey, output);
  output.checkWritten();
  pass.run([&exporter](Real48 sum) { exporter->record(sum); }, true);
  // A false finish means the second reading did not match the survey. The command then fails with
  // kInputEnded, and the message says why.
  if (!exporter->finish()) {
    failWith(failure::kInputEnded,
             "the inputs changed between their two readings (one to count the records and find "
             "the peak, one to write); nothing written");
  }
  // The file is closed before anything is printed, so "New file" appears only after a successful
  // close.
  output.close();
  if (exportOptions.format == ExportFormat::energyplus)
    printEnergyPlusFields(exportOptions, survey, options.output);
  std::string done = "New file: " + options.output + "\n";
  std::fputs(done.c_str(), stdout);
}
