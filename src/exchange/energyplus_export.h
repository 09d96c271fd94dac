// The EnergyPlus Schedule:File format: one header line, then one column with each record's flow
// as a fraction of the profile's peak flow. The fields that read it are printed for the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/export_lines.h"
#include "exchange/profile_exporter.h"

// Empty when records of `step` minutes can be a schedule's items, whose minutes divide an hour;
// otherwise why not.
std::string energyPlusStepProblem(std::int32_t step);
// Empty when the profile can be a schedule of fractions of its peak; otherwise why not: a
// profile without a draw (no peak to divide by) or with a negative flow.
std::string energyPlusProfileProblem(const ProfileSurvey& survey);

// The fields of Schedule:File and WaterUse:Equipment that read the file, one line each.
std::vector<std::string> energyPlusFields(const ExportOptions& options,
                                          const ProfileSurvey& survey);

class EnergyPlusExporter : public ProfileExporter {
 public:
  // Writes the header line.
  EnergyPlusExporter(const ExportOptions& options, const ProfileSurvey& survey, TextSink& output);
  void record(Real48 flow) override;
  // False when the records are not those surveyed (their count, peak or lowest flow differ).
  bool finish() override;

 private:
  ExportLines lines_;
  ProfileSurvey announced_;
  ProfileSurvey written_;
  double peakDecimal_;
};
