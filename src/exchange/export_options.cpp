// The names of the export formats and the texts that every exported file's head shares.
#include "exchange/export_options.h"

#include "version.h"

std::optional<ExportFormat> parseExportFormat(std::string_view text) {
  // Only these exact lower-case names match.
  if (text == "csv") return ExportFormat::csv;
  if (text == "modelica") return ExportFormat::modelica;
  if (text == "energyplus") return ExportFormat::energyplus;
  return std::nullopt;
}

std::string producerText(const ExportOptions& options) {
  std::string text = "superpose ";
  text += kProgramVersion;
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    // The first input follows " from " and each later one follows " + "; with no inputs the text
    // stays just the producer and its version.
    text += i == 0 ? " from " : " + ";
    text += options.inputs[i];
  }
  return text;
}

std::string unitNote(FlowUnit unit) {
  std::string text(unitText(unit));
  // Only kg/s gets the density note, because it is the unit that converts volume to mass.
  if (unit == FlowUnit::kilogramsPerSecond) text += " (water taken as 1 kg per litre)";
  return text;
}

std::string stepText(std::int32_t step) {
  return std::to_string(step) + "-min steps";
}
