// Schedule fractions: each flow divided by the peak flow, so the peak's own row is exactly 1.
#include "exchange/energyplus_export.h"

#include "exchange/shortest_number.h"

namespace {

constexpr std::int32_t kMinutesPerHour = 60;
constexpr double kLitresPerHourPerCubicMetrePerSecond = 3.6e6;

}  // namespace

std::string energyPlusStepProblem(std::int32_t step) {
  // Steps below 1 are refused first, so the modulo never divides by zero; 6 passes because 60 % 6
  // is 0, while 7 fails.
  if (step >= 1 && kMinutesPerHour % step == 0) return "";
  return "an EnergyPlus schedule file needs a step that divides an hour (such as 1, 6 or 60 "
         "minutes), not " +
         std::to_string(step) + " minutes";
}

std::string energyPlusProfileProblem(const ProfileSurvey& survey) {
  // No records, or a peak of zero or less, leaves nothing to divide by.
  if (survey.records == 0 || survey.peak.value <= 0.0) {
    return "the profile has no draw: there is no peak flow to give its schedule as fractions of";
  }
  if (survey.lowest.value < 0.0) {
    return "the profile has a negative flow (" +
           std::string(shortestText(decimalDouble(survey.lowest)).view()) +
           " l/h): a schedule fraction lies between 0 and 1";
  }
  return "";
}

std::vector<std::string> energyPlusFields(const ExportOptions& options,
                                          const ProfileSurvey& survey) {
  // For example, 87600 records of 6 minutes give 87600 × 6 / 60 = 8760 hours.
  double hours = static_cast<double>(survey.records) * options.step / kMinutesPerHour;
  // 1 m3/s is 1000 l/s, or 3.6e6 l/h, so a peak of 360 l/h is 1e-4 m3/s.
  double peak = decimalDouble(survey.peak) / kLitresPerHourPerCubicMetrePerSecond;
  return {
      "Schedule:File",
      "  Column Number: 1",
      "  Rows to Skip at Top: 1",
      "  Number of Hours of Data: " + std::string(shortestText(hours).view()),
      "  Minutes per Item: " + std::to_string(options.step),
      "WaterUse:Equipment",
      "  Peak Flow Rate: " + std::string(shortestText(peak).view()) + " m3/s",
  };
}

EnergyPlusExporter::EnergyPlusExporter(const ExportOptions& options, const ProfileSurvey& survey,
                                       TextSink& output)
    : lines_(output, options.crlf), announced_(survey), peakDecimal_(decimalDouble(survey.peak)) {
  // One header line only: the file's rows to skip.
  ShortestText peak = shortestText(flowInUnit(survey.peak, options.unit));
  std::string unit = unitNote(options.unit);
  std::string stepNote = stepText(options.step);
  lines_.write({producerText(options), ": flow as a fraction of the peak flow ", peak.view(), " ",
                unit, "; ", stepNote});
}

void EnergyPlusExporter::record(Real48 flow) {
  // Builds a survey of the rows actually written, which finish compares with the one announced in
  // the header.
  written_.take(flow);
  // The peak's own row divides a number by itself: exactly 1, the largest of the column.
  ShortestText fraction = shortestText(decimalDouble(flow) / peakDecimal_);
  lines_.write({fraction.view()});
}

bool EnergyPlusExporter::finish() {
  // Any difference in count, peak or lowest flow between the survey and the written rows makes
  // this false.
  return written_ == announced_;
}
