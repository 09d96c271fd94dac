// Writing a profile in another program's format: the head first, then one row per record, so
// that a profile is never held whole. Modelica and EnergyPlus heads need a first pass (a survey).
#pragma once

#include <memory>
#include <string>

#include "exchange/export_options.h"
#include "exchange/profile_survey.h"
#include "exchange/text_sink.h"
#include "numbers/real48.h"

class ProfileExporter {
 public:
  virtual ~ProfileExporter() = default;
  // Writes the row of the next record, a flow in litres per hour.
  virtual void record(Real48 flow) = 0;
  // After the last record. False when the records were not those the head was written from
  // (the input changed between the survey and the export): the file is then not to be kept.
  virtual bool finish() { return true; }
};

// True for the formats whose head needs the survey of the whole profile before its first row.
bool needsSurvey(ExportFormat format);

// Empty when the format can be written with these options: a Modelica table's name, an
// EnergyPlus step. Otherwise the reason, a sentence for the user.
std::string exportOptionsProblem(const ExportOptions& options);
// Empty when the format can hold the profile seen in the survey; otherwise the reason. Always
// empty for a format that needs no survey.
std::string exportProfileProblem(const ExportOptions& options, const ProfileSurvey& survey);

// Writes the file's head and gives the writer of its rows. Only for options and a profile that
// were not refused above.
std::unique_ptr<ProfileExporter> startExport(const ExportOptions& options,
                                             const ProfileSurvey& survey, TextSink& output);
