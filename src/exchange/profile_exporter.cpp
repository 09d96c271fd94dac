// The choice of the format's writer, and what each format refuses.
#include "exchange/profile_exporter.h"

#include "exchange/csv_export.h"
#include "exchange/energyplus_export.h"
#include "exchange/modelica_export.h"

// Chooses the row writer for each export format and says what each format refuses. needsSurvey is
// true for every format but csv. exportOptionsProblem checks the options alone and
// exportProfileProblem checks the surveyed profile; each returns an empty string or a sentence for
// the user. startExport, used once both are empty, builds the exporter, whose constructor writes
// the head.
bool needsSurvey(ExportFormat format) {
  return format != ExportFormat::csv;
}

std::string exportOptionsProblem(const ExportOptions& options) {
  if (options.format == ExportFormat::modelica && !isModelicaName(options.tableName)) {
    return "\"" + options.tableName +
           "\" cannot name a Modelica table: a letter or _ first, then letters, digits or _";
  }
  if (options.format == ExportFormat::energyplus) return energyPlusStepProblem(options.step);
  return "";
}

std::string exportProfileProblem(const ExportOptions& options, const ProfileSurvey& survey) {
  // The Modelica head announces the row count as "double NAME(N,2)", so an empty profile is
  // refused.
  if (options.format == ExportFormat::modelica && survey.records == 0) {
    return "the profile has no records: a Modelica table needs rows";
  }
  if (options.format == ExportFormat::energyplus) return energyPlusProfileProblem(survey);
  return "";
}

std::unique_ptr<ProfileExporter> startExport(const ExportOptions& options,
                                             const ProfileSurvey& survey, TextSink& output) {
  switch (options.format) {
    case ExportFormat::modelica:
      return std::make_unique<ModelicaExporter>(options, survey, output);
    case ExportFormat::energyplus:
      return std::make_unique<EnergyPlusExporter>(options, survey, output);
    case ExportFormat::csv:
      break;
  }
  // The csv case leaves the switch; its writer takes no survey.
  return std::make_unique<CsvExporter>(options, output);
}
