// The text table that a Modelica CombiTimeTable reads: "#1", a comment line with the source and
// the unit, "double NAME(N,2)", then N rows "time_in_seconds flow".
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/export_lines.h"
#include "exchange/profile_exporter.h"

// A name the table can have: a letter or "_", then letters, digits and "_".
bool isModelicaName(std::string_view name);

class ModelicaExporter : public ProfileExporter {
 public:
  // Writes the head with the number of rows the survey counted.
  ModelicaExporter(const ExportOptions& options, const ProfileSurvey& survey, TextSink& output);
  void record(Real48 flow) override;
  // False when the rows written are not the number the head announced.
  bool finish() override;

 private:
  ExportOptions options_;
  ExportLines lines_;
  std::int64_t announced_;
  std::int64_t records_ = 0;
};
