// The pass and the summary on whole runs: record forms, length messages, progress, totals.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace {

using namespace transcript;

// The console up to the end of the volume list: the inputs' questions and the empty answer's.
std::string standardRun(int inputs) {
  std::string text = opening() + timeScaleQuestion();
  for (int i = 0; i <= inputs; ++i) text += volumeQuestion();
  return text;
}

// The first input runs longer than the last: one message, and its extra record is never read.
TEST(Pass, LongerEarlierInputIsReported) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"5", "7", "9", "11"}));
  folder.write("06DHW002.txt", profileOf({"10", "20", "30"}));
  ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n\n\n");
  EXPECT_EQ(outcome.output, standardRun(2) + passStart() + line("Different length of files ") +
                                summary("     8", "300", "06DHW003.txt"));
  EXPECT_EQ(folder.read("06DHW003.txt"), profileOf({"    15", "    27", "    39"}));
}

TEST(Pass, ShorterEarlierInputAddsZero) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"5", "7"}));
  folder.write("06DHW002.txt", profileOf({"10", "20", "30"}));
  ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n\n\n");
  EXPECT_EQ(outcome.output,
            standardRun(2) + passStart() + summary("     7", "300", "06DHW003.txt"));
  EXPECT_EQ(folder.read("06DHW003.txt"), profileOf({"    15", "    27", "    30"}));
}

// A Ctrl-Z ends an earlier input for good: the records behind it, plain or with an exponent,
// are never read, the input adds 0 from there on, and it counts as ended, not as longer.
TEST(Pass, EarlierInputEndsAtCtrlZ) {
  ScratchFolder folder;
  folder.write("06DHW001.txt",
               "5\r\n7\r\n\x1a"
               "9\r\n   240\r\n1E1\r\n");
  folder.write("06DHW002.txt", profileOf({"10", "20", "30", "40", "50"}));
  ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n\n\n");
  EXPECT_EQ(outcome.output,
            standardRun(2) + passStart() + summary("    16", "300", "06DHW003.txt"));
  EXPECT_EQ(folder.read("06DHW003.txt"),
            profileOf({"    15", "    27", "    30", "    40", "    50"}));
}

// Records as users write them: LF line ends, blanks, extra words, an empty last input.
TEST(Pass, ReadsRecordsInAnyLineEndAndForm) {
  ScratchFolder folder;
  folder.write("60DHW001.txt", "1.25\n  2.5 litres\n\n3e1\n");
  folder.write("60DHW002.txt", "10\r20\r30\r");
  ProcessOutcome outcome = runSuperpose(folder, "60\n100\n200\n\n\n");
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(folder.read("60DHW003.txt"), profileOf({"   11.3", "   22.5", "   60.0"}));
}

// A worked year at 60 minutes: one fixed hour of each day draws 100 and 200 litres.
TEST(Pass, SixtyMinuteYearTotalsExactly) {
  ScratchFolder folder;
  folder.write("60DHW001.txt", periodicProfile(8760, 24, 7, "  100.0", "    0.0"));
  folder.write("60DHW002.txt", periodicProfile(8760, 24, 7, "  200.0", "    0.0"));
  ProcessOutcome outcome = runSuperpose(folder, "60\n100\n200\n\n\n");
  EXPECT_EQ(outcome.output,
            standardRun(2) + passStart() + summary("109500", "300", "60DHW003.txt"));
  EXPECT_EQ(folder.read("60DHW003.txt"), periodicProfile(8760, 24, 7, "  300.0", "    0.0"));
}

// A one-minute year shows ten reports on one line; a total of over a million keeps all digits.
TEST(Pass, OneMinuteYearShowsTenReports) {
  ScratchFolder folder;
  folder.write("01DHW016.txt", periodicProfile(525600, 10, 3, "   600", "     0"));
  ProcessOutcome outcome = runSuperpose(folder, "1\n1600\n1600\n\nbig\n\n");
  std::string progress;
  for (int percent = 10; percent <= 100; percent += 10) progress += std::to_string(percent) + "%  ";
  EXPECT_EQ(outcome.output, standardRun(2) +
                                line("Two or more identical files will be superponed !") +
                                outputNameQuestion("3200") + passStart(progress) +
                                summary("1051200", "3200", "big.txt"));
  EXPECT_EQ(folder.read("big.txt"), periodicProfile(525600, 10, 3, "  1200", "     0"));
}

TEST(Pass, SixMinuteYearShowsOneReport) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", periodicProfile(87600, 240, 0, "   100", "     0"));
  folder.write("06DHW002.txt", periodicProfile(87600, 240, 0, "   200", "     0"));
  ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n\n\n");
  EXPECT_EQ(outcome.output,
            standardRun(2) + passStart("10%  ") + summary(" 10950", "300", "06DHW003.txt"));
}

// Sums that need more room than the record text are written whole, so they read back.
TEST(Pass, WideSumsAreWrittenWhole) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"999999.4", "-99999.6"}));
  folder.write("06DHW002.txt", profileOf({"1", "0"}));
  ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n\n\n");
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(folder.read("06DHW003.txt"), profileOf({"1000000", "-100000"}));
}

// Sums beyond the real range stop the run with the overflow code and leave no output.
TEST(Pass, OverflowingSumStops) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"1.5E38"}));
  folder.write("06DHW002.txt", profileOf({"1.5E38"}));
  ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n\n\n");
  EXPECT_EQ(maskStopLocation(outcome.output),
            standardRun(2) + line("Please wait !") + stopReport(205));
  EXPECT_EQ(outcome.exitStatus, 205);
  EXPECT_FALSE(folder.has("06DHW003.txt"));
}

}  // namespace
