// The Modelica text table line by line: "#1", the comment, the table's size, and rows that match
// it.
#include "exchange/modelica_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "exchange/export_run.h"
#include "version.h"

namespace {

// The shared options of these tests: Modelica output at 60-minute steps with one source name,
// which the comment line of the table quotes back as "from 60DHW004.txt" and "60-min steps".
ExportOptions modelicaOptions() {
  return optionsFor(ExportFormat::modelica, 60, {"60DHW004.txt"});
}

TEST(ModelicaExport, TableLineByLine) {
  // Three records at 60-minute steps give rows at 0, 3600 and 7200 seconds, each the start of its
  // step. The flows are written as given, so 12.5 keeps its decimal. The size line reads (3,2):
  // three rows, and the two columns time and flow.
  ExportRun run = runExport(modelicaOptions(), reals({0, 240, 12.5}));
  EXPECT_EQ(linesOf(run.text, "\n"),
            (std::vector<std::string>{
                "#1",
                "# superpose " + std::string(kProgramVersion) +
                    " from 60DHW004.txt; 60-min steps: time in s at the start of each step, flow "
                    "in l/h constant over the step (smoothness ConstantSegments)",
                "double flow(3,2)",
                "0 0",
                "3600 240",
                "7200 12.5",
            }));
  // The run finishes because the three records fed match the three rows that the survey announced
  // in the size line.
  EXPECT_TRUE(run.finished);
}

TEST(ModelicaExport, TheSizeIsTheNumberOfRows) {
  ExportOptions options = modelicaOptions();
  options.tableName = "dhw_1";
  options.unit = FlowUnit::litresPerSecond;
  options.step = 6;
  options.crlf = true;
  // The test feeds 1000 six-minute records, and every seventh one is 360 l/h. In litres per second
  // 360 l/h is 0.1, so the first row reads "0 0.1". Record 999 lies at 999 × 360 = 359640 s. Since
  // 999 % 7 = 5, its flow is 0.
  std::vector<Real48> flows(1000, Real48{0});
  for (std::size_t i = 0; i < flows.size(); i += 7) flows[i] = Real48{360};
  ExportRun run = runExport(options, flows);
  std::vector<std::string> lines = linesOf(run.text, "\r\n");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[1].find("flow in l/s"), std::string::npos);
  int rows = -1;
  int columns = -1;
  char end = 0;
  // The %c conversion has to read the closing parenthesis, so a return of 3 proves that both
  // numbers were complete.
  ASSERT_EQ(std::sscanf(lines[2].c_str(), "double dhw_1(%d,%d%c", &rows, &columns, &end), 3)
      << lines[2];
  EXPECT_EQ(end, ')');
  EXPECT_EQ(columns, 2);
  // The rows are every line after "#1", the comment and the size line. This is why three lines are
  // subtracted.
  EXPECT_EQ(rows, static_cast<int>(lines.size()) - 3);
  EXPECT_EQ(lines[3], "0 0.1");
  EXPECT_EQ(lines[4], "360 0");
  EXPECT_EQ(lines.back(), "359640 0");
  EXPECT_TRUE(run.finished);
}

TEST(ModelicaExport, RowsOtherThanAnnouncedAreReported) {
  ExportOptions options = modelicaOptions();
  // Feeding fewer records (2) or more records (3) than the survey announced leaves the run
  // unfinished in both directions.
  EXPECT_FALSE(runExport(options, reals({1, 2}), surveyOf(reals({1, 2, 3}))).finished);
  EXPECT_FALSE(runExport(options, reals({1, 2, 3}), surveyOf(reals({1, 2}))).finished);
}

TEST(ModelicaExport, RefusesBadTableNamesAndEmptyProfiles) {
  // The size line comes before the rows, so the number of records must be known before any row is
  // written.
  EXPECT_TRUE(needsSurvey(ExportFormat::modelica));
  // These names are accepted: a letter or underscore first, then letters, digits or underscores.
  for (const char* name : {"flow", "_x", "Tab1", "a_B_9"}) {
    ExportOptions options = modelicaOptions();
    options.tableName = name;
    EXPECT_EQ(exportOptionsProblem(options), "") << name;
  }
  // These names are refused: an empty name, a leading digit, a hyphen, a blank, parentheses, a
  // dot, and bytes outside ASCII.
  for (const char* name : {"", "1tab", "a-b", "flow rate", "tab(1)", "x.y", "\xc3\xa4"}) {
    ExportOptions options = modelicaOptions();
    options.tableName = name;
    EXPECT_NE(exportOptionsProblem(options).find("cannot name a Modelica table"), std::string::npos)
        << name;
  }
  // An empty survey is refused, while a single record, even a zero one, is enough.
  EXPECT_NE(exportProfileProblem(modelicaOptions(), ProfileSurvey{}).find("no records"),
            std::string::npos);
  EXPECT_EQ(exportProfileProblem(modelicaOptions(), surveyOf(reals({0}))), "");
}

}  // namespace
