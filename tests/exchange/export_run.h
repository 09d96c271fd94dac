// Runs an export over a list of flows, with the survey taken first as the command takes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "exchange/profile_exporter.h"
#include "exchange/string_sink.h"

// The text holds what the sink collected, header lines included.
struct ExportRun {
  std::string text;
  bool finished = false;  // what the exporter's finish said
};

inline ExportOptions optionsFor(ExportFormat format, std::int32_t step,
                                std::vector<std::string> inputs) {
  ExportOptions options;
  options.format = format;
  options.step = step;
  options.inputs = std::move(inputs);
  return options;
}

// Takes each flow in order, as the command does before it exports.
inline ProfileSurvey surveyOf(const std::vector<Real48>& flows) {
  ProfileSurvey survey;
  for (Real48 flow : flows) survey.take(flow);
  return survey;
}

// The survey is passed apart from the flows so that a test can give one that does not match them.
// The exporter starts with the survey before any record arrives, and finish comes after the last
// record.
inline ExportRun runExport(const ExportOptions& options, const std::vector<Real48>& flows,
                           const ProfileSurvey& survey) {
  StringSink sink;
  std::unique_ptr<ProfileExporter> exporter = startExport(options, survey, sink);
  for (Real48 flow : flows) exporter->record(flow);
  bool finished = exporter->finish();
  return {sink.text(), finished};
}

// The matching case: the survey is taken from the same flows.
inline ExportRun runExport(const ExportOptions& options, const std::vector<Real48>& flows) {
  return runExport(options, flows, surveyOf(flows));
}

// Builds each real straight from a double, without parsing text.
inline std::vector<Real48> reals(std::initializer_list<double> values) {
  std::vector<Real48> result;
  for (double value : values) result.push_back(Real48{value});
  return result;
}
