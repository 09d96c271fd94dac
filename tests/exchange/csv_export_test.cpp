// The csv format line by line: the "#" lines, the header line, seconds and flows, the date and
// time column, the units and the line ends.
#include "exchange/csv_export.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/export_run.h"
#include "exchange/start_date.h"
#include "numbers/number_parse.h"
#include "version.h"

namespace {

// One input is given with a folder, so the producer line shows that the paths are kept as given.
ExportOptions csvOptions(std::int32_t step) {
  return optionsFor(ExportFormat::csv, step, {"06DHW001.txt", "profiles/06DHW002.txt"});
}

const std::string kProducer =
    "# superpose " + std::string(kProgramVersion) + " from 06DHW001.txt + profiles/06DHW002.txt";

TEST(CsvExport, SecondsAndFlowsLineByLine) {
  // parseReal gives the real that a profile's "12.3" stands for; the export writes it back as
  // 12.3.
  std::vector<Real48> flows = reals({240, 0, 37.5});
  flows.push_back(parseReal("12.3").value);
  ExportRun run = runExport(csvOptions(6), flows);
  // Each time is the record's index × step × 60 seconds: 0, 360, 720, 1080 for 6-minute steps.
  EXPECT_EQ(linesOf(run.text, "\n"),
            (std::vector<std::string>{
                kProducer,
                "# 6-min steps: time_s is the start of each step in seconds from the start of the "
                "profile; the flow in l/h holds over the step",
                "time_s,flow_l_per_h",
                "0,240",
                "360,0",
                "720,37.5",
                "1080,12.3",
            }));
  // Without crlf, lines end in LF alone.
  EXPECT_EQ(run.text.find('\r'), std::string::npos);
  EXPECT_TRUE(run.finished);
}

TEST(CsvExport, DateAndTimeColumnAndCrLf) {
  ExportOptions options = csvOptions(60);
  options.start = parseStartDate("2024-12-31");
  options.crlf = true;
  // Twenty-five hourly records cross midnight into the next year.
  std::vector<Real48> flows(25, Real48{10});
  std::vector<std::string> lines = linesOf(runExport(options, flows).text, "\r\n");
  // Four lines come before the data here: the producer, the step note, the date note and the
  // header.
  ASSERT_EQ(lines.size(), 4 + flows.size());
  EXPECT_EQ(lines[2], "# time is the local date and time of the step's start");
  EXPECT_EQ(lines[3], "time,time_s,flow_l_per_h");
  EXPECT_EQ(lines[4], "2024-12-31T00:00:00,0,10");
  EXPECT_EQ(lines[5], "2024-12-31T01:00:00,3600,10");
  // Record 23 starts at 23 × 3600 = 82800 seconds; record 24 falls on the next day.
  EXPECT_EQ(lines[27], "2024-12-31T23:00:00,82800,10");
  EXPECT_EQ(lines[28], "2025-01-01T00:00:00,86400,10");
}

// A constant 60 l/h is 1 l/min and 1/60 l/s. kg/s gives the same number as l/s.
TEST(CsvExport, UnitsOfAConstantSixtyLitresPerHour) {
  const struct {
    FlowUnit unit;
    const char* header;
    const char* row;
    const char* unitNote;
  } cases[] = {
      {FlowUnit::litresPerHour, "time_s,flow_l_per_h", "0,60", "the flow in l/h holds"},
      {FlowUnit::litresPerMinute, "time_s,flow_l_per_min", "0,1", "the flow in l/min holds"},
      {FlowUnit::litresPerSecond, "time_s,flow_l_per_s", "0,0.016666666666666666",
       "the flow in l/s holds"},
      {FlowUnit::kilogramsPerSecond, "time_s,flow_kg_per_s", "0,0.016666666666666666",
       "the flow in kg/s (water taken as 1 kg per litre) holds"},
  };
  for (const auto& c : cases) {
    ExportOptions options = csvOptions(1);
    options.unit = c.unit;
    std::vector<std::string> lines = linesOf(runExport(options, reals({60, 60})).text, "\n");
    ASSERT_EQ(lines.size(), 5u) << c.header;
    EXPECT_NE(lines[1].find(c.unitNote), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], c.header);
    EXPECT_EQ(lines[3], c.row);
    // With 1-minute steps the second row starts at 60 s, built by replacing the leading "0" of the
    // first row.
    EXPECT_EQ(lines[4], "60" + std::string(c.row).substr(1));
  }
}

// An empty survey still lets the rows come out, and neither problem check objects.
TEST(CsvExport, NeedsNoSurvey) {
  EXPECT_FALSE(needsSurvey(ExportFormat::csv));
  ExportRun run = runExport(csvOptions(6), reals({1, 2}), ProfileSurvey{});
  EXPECT_EQ(linesOf(run.text, "\n").back(), "360,2");
  EXPECT_EQ(exportOptionsProblem(csvOptions(6)), "");
  EXPECT_EQ(exportProfileProblem(csvOptions(6), ProfileSurvey{}), "");
}

}  // namespace
