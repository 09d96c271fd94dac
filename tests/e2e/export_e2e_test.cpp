// `superpose export` run as a user runs it: each format's file, the fields printed for
// EnergyPlus, and bad use or a profile the format cannot hold, which leave nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"
#include "e2e/e2e_support.h"
#include "version.h"

namespace {

// The expected header lines are built from the program's own version string, so these tests do not
// need changing when the version does.
const std::string kVersion(kProgramVersion);

// At 60-minute steps the draw of 120 in the record starting at 23:00 shows as 2 in l/min (120 /
// 60), and its time_s is 82800 (23 × 3600).
TEST(ExportCommand, CsvWithDatesAndCrLf) {
  ScratchFolder folder;
  folder.write("60DHW001.txt", periodicProfile(25, 24, 23, "  120.0", "    0.0"));
  CommandOutcome run =
      runCommand(folder, {"export", "--format", "csv", "--start", "2024-12-31", "--crlf", "--unit",
                          "l/min", "60DHW001.txt", "-o", "p.csv"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.output, "New file: p.csv\n");
  std::string text = folder.read("p.csv");
  // The header is the first line, ended like every other line by CR LF.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "# superpose " + kVersion + " from 60DHW001.txt");
  // The first record is stamped with the --start date at midnight and a time_s of 0.
  EXPECT_NE(text.find("\r\ntime,time_s,flow_l_per_min\r\n2024-12-31T00:00:00,0,0\r\n"),
            std::string::npos);
  // Twenty-five hourly records from the last day of a year run into the next year: record 24 is
  // 2025-01-01T00:00:00 at 86400 s.
  EXPECT_NE(text.find("\r\n2024-12-31T23:00:00,82800,2\r\n2025-01-01T00:00:00,86400,0\r\n"),
            std::string::npos)
      << text;
}

// With 6-minute steps each table row gives the step's start in seconds (k × 360) and the sum of
// both inputs, so the rows are 0+30, 0+0, 60+0 and 0+0; the table has 4 rows and 2 columns.
TEST(ExportCommand, ModelicaTableOfTwoShiftedInputs) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"0", "0", "60", "0"}));
  folder.write("06DHW002.txt", profileOf({"30", "0", "0", "0"}));
  CommandOutcome run =
      runCommand(folder, {"export", "--format", "modelica", "--table", "dhw", "--shift", "0,1",
                          "06DHW001.txt", "06DHW002.txt", "-o", "t.txt"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  // A shift of one day is 240 records, whole rounds of the second input's 4: they stay put.
  EXPECT_EQ(folder.read("t.txt"),
            "#1\n# superpose " + kVersion +
                " from 06DHW001.txt + 06DHW002.txt shifted 1 day; 6-min steps: time in s at the "
                "start of each step, flow in l/h constant over the step (smoothness "
                "ConstantSegments)\ndouble dhw(4,2)\n0 30\n360 0\n720 60\n1080 0\n");
}

// Each record becomes its share of the largest flow, 360: 90 gives 0.25 and 120 gives
// 0.3333333333333333. Four 6-minute steps make 0.4 hours. 360 l/h is 0.36 m3 / 3600 s, which is
// 1e-04 m3/s.
TEST(ExportCommand, EnergyPlusFractionsAndFields) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"0", "90", "360", "120"}));
  CommandOutcome run = runCommand(
      folder, {"export", "--format", "energyplus", "06DHW001.txt", "-o", "schedule.csv"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(folder.read("schedule.csv"),
            "superpose " + kVersion +
                " from 06DHW001.txt: flow as a fraction of the peak flow 360 l/h; 6-min "
                "steps\n0\n0.25\n1\n0.3333333333333333\n");
  // The field list is printed before the "New file" line, and the one header line of the file is
  // why one row is skipped.
  EXPECT_EQ(run.output,
            "EnergyPlus reads schedule.csv with these fields:\n"
            "Schedule:File\n"
            "  Column Number: 1\n"
            "  Rows to Skip at Top: 1\n"
            "  Number of Hours of Data: 0.4\n"
            "  Minutes per Item: 6\n"
            "WaterUse:Equipment\n"
            "  Peak Flow Rate: 1e-04 m3/s\n"
            "New file: schedule.csv\n");
}

// Each refusal ends with status 64, or with 3 when the output's folder does not exist. Nothing is
// printed on standard output, and the folder keeps only the three inputs with their bytes.
TEST(ExportCommand, RefusalsWriteNothing) {
  const std::string in = "06DHW001.txt";
  const struct {
    std::vector<std::string> arguments;  // after "export -t 6"
    int status;
    const char* message;
  } cases[] = {
      {{"--format", "xml", in, "-o", "x"},
       64,
       "--format xml: not a format; csv, modelica or energyplus"},
      {{"--format", "csv", "--unit", "m3/h", in, "-o", "x"}, 64, "--unit m3/h: not a unit"},
      {{"--format", "csv", "--start", "2023-02-29", in, "-o", "x"},
       64,
       "--start 2023-02-29: not a date"},
      {{"--format", "csv", "--start", "2025-1-1", in, "-o", "x"},
       64,
       "--start 2025-1-1: not a date"},
      {{"--format", "modelica", "--start", "2025-01-01", in, "-o", "x"},
       64,
       "--start is for the csv format"},
      {{"--format", "csv", "--table", "t", in, "-o", "x"},
       64,
       "--table is for the modelica format"},
      {{"--format", "modelica", "--table", "1t", in, "-o", "x"},
       64,
       "\"1t\" cannot name a Modelica table"},
      {{in, "-o", "x"}, 64, "--format is required"},
      {{"--format", "csv", in}, 64, "--output is required"},
      {{"--format", "energyplus", "zero.txt", "-o", "x"},
       64,
       "cannot export: the profile has no draw"},
      {{"--format", "energyplus", "negative.txt", "-o", "x"}, 64, "negative flow (-2.5 l/h)"},
      {{"--format", "csv", in, "-o", in}, 64, "would replace one of the inputs"},
      {{"--format", "modelica", in, "-o", "none/x"}, 3, "none/x: no such folder"},
  };
  // A fresh folder for each case, so one case cannot leave a file that the next case would see.
  for (const auto& c : cases) {
    ScratchFolder folder;
    folder.write(in, profileOf({"10", "20"}));
    folder.write("zero.txt", profileOf({"0", "0"}));
    folder.write("negative.txt", profileOf({"5", "-2.5"}));
    // The time scale is given on every run, so that each case fails only on the fault it was
    // written for.
    std::vector<std::string> arguments = {"export", "-t", "6"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    CommandOutcome run = runCommand(folder, arguments);
    EXPECT_EQ(run.exitStatus, c.status) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "") << c.message;
    // The exact list of names proves that no output or temporary file was left behind.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{in, "negative.txt", "zero.txt"}))
        << c.message;
    // This matters most for the case whose -o names this input: it must keep its bytes.
    EXPECT_EQ(folder.read(in), profileOf({"10", "20"}));
  }
}

}  // namespace
