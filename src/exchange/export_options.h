// What an export is asked for: the format, unit, calendar and line ends, and what the profile
// was made from, which every exported file states in its first lines.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/flow_unit.h"

enum class ExportFormat { csv, modelica, energyplus };

// "csv", "modelica" or "energyplus"; nothing for any other text.
std::optional<ExportFormat> parseExportFormat(std::string_view text);

struct ExportOptions {
  ExportFormat format = ExportFormat::csv;
  FlowUnit unit = FlowUnit::litresPerHour;
  std::optional<std::chrono::sys_days> start;  // csv: a first column with the date and time
  bool crlf = false;                           // CR LF line ends instead of LF
  std::string tableName = "flow";              // modelica: the table's name
  std::int32_t step = 0;                       // minutes per record
  std::vector<std::string> inputs;             // the profiles superposed, as the user named them
};

// "superpose 1.1.0 from 06DHW001.txt + 06DHW002.txt": the producer and the inputs.
std::string producerText(const ExportOptions& options);
// The unit as the file heads state it: "l/h", or for kg/s with the density of water taken.
std::string unitNote(FlowUnit unit);
// "6-min steps".
std::string stepText(std::int32_t step);
