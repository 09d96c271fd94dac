// `superpose resample` run as a user runs it: the new profile's records, the figures before and
// after, the warning for a short last record, and bad use that leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"
#include "e2e/e2e_support.h"

namespace {

// The report without the name of the new file.
std::string figures(const std::string& output) {
  // Cuts the report at the first "New file:"; when the report has none, find gives npos and substr
  // keeps the whole output.
  return output.substr(0, output.find("New file:"));
}

// Five 6-minute records span 30 minutes, which makes two 15-minute steps. The first step averages
// 10 and 20 over 6 minutes each plus 30 over 3 minutes: (60 + 120 + 90) / 15 = 18. The second: (90
// + 240 + 300) / 15 = 42. Each volume is flow times hours: 1 + 2 + 3 + 4 + 5 = 15 litres before,
// and 4.5 + 10.5 = 15 litres after.
TEST(ResampleCommand, SixToFifteenMinutes) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"10", "20", "30", "40", "50"}));
  CommandOutcome run =
      runCommand(folder, {"resample", "--to", "15", "06DHW001.txt", "-o", "q.txt"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output,
            "    Records:   5 at 6 min -> 2 at 15 min\n"
            "    Volume:    15 litres before, 15 litres after\n"
            "    Peak flow: 50 l/h before, 42 l/h after\n"
            "New file: q.txt\n");
  // With no --decimals, the new records are written with one decimal.
  EXPECT_EQ(folder.read("q.txt"), profileOf({"   18.0", "   42.0"}));
  // Only the input and the named output remain in the folder afterwards.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"06DHW001.txt", "q.txt"}));
}

// Several inputs are superposed first: resampling them is resampling the profile `add` writes.
TEST(ResampleCommand, SuperposedInputsAsAddWritesThem) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", periodicProfile(2400, 24, 5, "   100", "     0"));
  folder.write("06DHW002.txt", periodicProfile(2400, 36, 2, "   250", "     0"));
  // The output of add from the same arguments is the reference that the resample of the separate
  // inputs must match.
  ASSERT_EQ(
      runCommand(folder, {"add", "-q", "-t", "6", "100", "200", "--stagger", "3", "-o", "sum.txt"})
          .exitStatus,
      0);
  CommandOutcome fromInputs = runCommand(folder, {"resample", "-q", "--to", "60", "-t", "6", "100",
                                                  "200", "--stagger", "3", "-o", "a.txt"});
  CommandOutcome fromSum =
      runCommand(folder, {"resample", "-q", "--to", "60", "-t", "6", "sum.txt", "-o", "b.txt"});
  EXPECT_EQ(fromInputs.exitStatus, 0) << fromInputs.errors;
  EXPECT_EQ(fromSum.exitStatus, 0) << fromSum.errors;
  // The two files are equal byte for byte: superposing and then resampling gives the same file as
  // resampling the profile add wrote.
  EXPECT_EQ(folder.read("a.txt"), folder.read("b.txt"));
  EXPECT_EQ(folder.read("a.txt").size(), 240u * 9);  // 240 hours of "  ddd.d" CR LF
  // The figures are compared without the new-file line, because the output names differ (a.txt
  // against b.txt).
  EXPECT_EQ(figures(fromInputs.output), figures(fromSum.output));
  // The count follows from the span: 2400 × 6 minutes = 14400 minutes = 240 × 60.
  EXPECT_NE(fromSum.output.find("Records:   2400 at 6 min -> 240 at 60 min"), std::string::npos)
      << fromSum.output;
}

TEST(ResampleCommand, ShortLastRecordIsWarnedAbout) {
  ScratchFolder folder;
  folder.write("60DHW001.txt", profileOf({"10", "10", "40"}));
  CommandOutcome run = runCommand(
      folder, {"resample", "--to", "120", "--decimals", "2", "60DHW001.txt", "-o", "two.txt"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  // Three hourly records make 180 minutes, so the second 120-minute step covers only 60 of them.
  // Its record is 40, the mean over those 60 minutes, not 40 × 60 / 120 = 20. The volume therefore
  // stays 10 + 10 + 40 = 60 litres.
  EXPECT_EQ(folder.read("two.txt"), profileOf({"   10.00", "   40.00"}));
  // The warning goes to standard error while the exit status stays 0.
  EXPECT_NE(run.errors.find("superpose: warning: the profile ends 60 minutes into a 120-minute "
                            "step: its last record is the mean flow over those minutes"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.output.find("Volume:    60 litres before, 60 litres after"), std::string::npos)
      << run.output;
}

TEST(ResampleCommand, BadUseWritesNothing) {
  // Each message is a fragment searched for in standard error. The step cases cover 7, which does
  // not divide 1440, as well as 0 and 2880, which is longer than a day.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"resample", "--to", "7", "06DHW001.txt", "-o", "n.txt"},
       "--to 7: the new step is a whole number of minutes that divides a day"},
      {{"resample", "--to", "0", "06DHW001.txt", "-o", "n.txt"}, "--to 0:"},
      {{"resample", "--to", "2880", "06DHW001.txt", "-o", "n.txt"}, "--to 2880:"},
      {{"resample", "--to", "15", "06DHW001.txt"}, "--output is required"},
      {{"resample", "06DHW001.txt", "-o", "n.txt"}, "--to is required"},
      {{"resample", "--to", "15", "--decimals", "10", "06DHW001.txt", "-o", "n.txt"},
       "--decimals 10: from 0 to 9"},
      {{"resample", "--to", "15", "06DHW001.txt", "-o", "06DHW001.txt"},
       "06DHW001.txt: the output would replace one of the inputs; nothing written"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so a file left by one case cannot hide a fault in the next.
    ScratchFolder folder;
    std::string input = profileOf({"10", "20"});
    folder.write("06DHW001.txt", input);
    CommandOutcome run = runCommand(folder, c.arguments);
    // Every misuse gives exit status 64 and no standard output.
    EXPECT_EQ(run.exitStatus, 64) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"06DHW001.txt"}) << c.message;
    // The input's content is checked as well, which matters for the case where -o names the input
    // itself.
    EXPECT_EQ(folder.read("06DHW001.txt"), input);
  }
}

TEST(ResampleCommand, FailuresNameTheFile) {
  ScratchFolder folder;
  // The comma makes the second record unreadable; the message names both the file and the record's
  // line.
  folder.write("06DHW001.txt", profileOf({"10", "1,5"}));
  CommandOutcome badRecord =
      runCommand(folder, {"resample", "--to", "60", "06DHW001.txt", "-o", "n.txt"});
  EXPECT_EQ(badRecord.exitStatus, 106);
  EXPECT_NE(badRecord.errors.find("06DHW001.txt:2: \"1,5\" is not a number"), std::string::npos)
      << badRecord.errors;
  CommandOutcome noFolder =
      runCommand(folder, {"resample", "--to", "60", "06DHW001.txt", "-o", "none/n.txt"});
  // A missing output folder gives status 3, while a bad record gave 106.
  EXPECT_EQ(noFolder.exitStatus, 3);
  EXPECT_NE(noFolder.errors.find("none/n.txt: no such folder"), std::string::npos)
      << noFolder.errors;
  // Neither failure leaves an output file behind.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"06DHW001.txt"});
}

}  // namespace
