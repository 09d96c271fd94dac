// Rows of the csv format: seconds from the start of the profile, optionally the local date and
// time, and the flow in the shortest text that reads back to the same number.
#include "exchange/csv_export.h"

#include "exchange/shortest_number.h"
#include "exchange/start_date.h"

CsvExporter::CsvExporter(const ExportOptions& options, TextSink& output)
    : options_(options), lines_(output, options.crlf) {
  lines_.write({"# ", producerText(options)});
  std::string stepNote = stepText(options.step);
  std::string unit = unitNote(options.unit);
  lines_.write({"# ", stepNote, ": time_s is the start of each step in seconds from the start",
                " of the profile; the flow in ", unit, " holds over the step"});
  if (options.start) {
    lines_.write({"# time is the local date and time of the step's start"});
    lines_.write({"time,time_s,flow_", unitColumnText(options.unit)});
  } else {
    lines_.write({"time_s,flow_", unitColumnText(options.unit)});
  }
}

void CsvExporter::record(Real48 flow) {
  std::int64_t seconds = records_ * options_.step * 60;
  ++records_;
  ShortestText secondsText = wholeNumberText(seconds);
  ShortestText flowText = shortestText(flowInUnit(flow, options_.unit));
  if (options_.start) {
    DateTimeText time = localDateTime(*options_.start, seconds);
    lines_.write({time.view(), ",", secondsText.view(), ",", flowText.view()});
  } else {
    lines_.write({secondsText.view(), ",", flowText.view()});
  }
}
