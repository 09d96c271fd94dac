// The csv format: "#" lines saying what made the file, a header line, then per record the start
// of its step in seconds (and as a local date and time when a start date is given) and the flow.
#pragma once

#include <cstdint>

#include "exchange/export_lines.h"
#include "exchange/profile_exporter.h"

class CsvExporter : public ProfileExporter {
 public:
  // Writes the head.
  CsvExporter(const ExportOptions& options, TextSink& output);
  void record(Real48 flow) override;

 private:
  ExportOptions options_;
  ExportLines lines_;
  std::int64_t records_ = 0;
};
