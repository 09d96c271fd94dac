// Rows of the Modelica table. A row's time is the start of its step and its flow holds until the
// next row: the table is meant to be read with constant segments.
#include "exchange/modelica_export.h"

#include "exchange/shortest_number.h"

namespace {

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

bool isModelicaName(std::string_view name) {
  if (name.empty() || !isLetter(name.front())) return false;
  for (char c : name) {
    if (!isLetter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

ModelicaExporter::ModelicaExporter(const ExportOptions& options, const ProfileSurvey& survey,
                                   TextSink& output)
    : options_(options), lines_(output, options.crlf), announced_(survey.records) {
  lines_.write({"#1"});
  std::string stepNote = stepText(options.step);
  std::string unit = unitNote(options.unit);
  lines_.write({"# ", producerText(options), "; ", stepNote, ": time in s at the start of each",
                " step, flow in ", unit, " constant over the step (smoothness ConstantSegments)"});
  ShortestText rows = wholeNumberText(announced_);
  lines_.write({"double ", options.tableName, "(", rows.view(), ",2)"});
}

void ModelicaExporter::record(Real48 flow) {
  ShortestText seconds = wholeNumberText(records_ * options_.step * 60);
  ++records_;
  ShortestText flowText = shortestText(flowInUnit(flow, options_.unit));
  lines_.write({seconds.view(), " ", flowText.view()});
}

bool ModelicaExporter::finish() {
  return records_ == announced_;
}
