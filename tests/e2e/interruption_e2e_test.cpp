// Runs that end early: a stop in the pass and the break signal leave the folder as it was,
// except for what a complete run would have written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

using namespace transcript;

// A bad record deep in the pass: the report, and neither a partial nor a temporary file; an
// earlier file of the output's name is left exactly as it was.
TEST(Interruption, StopInThePassLeavesEarlierOutputUnchanged) {
  ScratchFolder folder;
  std::string goodInput = periodicProfile(200000, 7, 1, "    12", "     0");
  std::string badInput = periodicProfile(150000, 5, 0, "     3", "     0") + "12,5\r\n";
  folder.write("01DHW001.txt", goodInput);
  folder.write("01DHW002.txt", badInput);
  folder.write("01DHW003.txt", "earlier result\r\n");
  ProcessOutcome outcome = runSuperpose(folder, "1\n100\n200\n\n\n");
  std::string expected = opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
                         volumeQuestion() + line("Please wait !") + "10%  20%  " + stopReport(106);
  EXPECT_EQ(maskStopLocation(outcome.output), expected);
  EXPECT_EQ(outcome.exitStatus, 106);
  EXPECT_EQ(folder.read("01DHW003.txt"), "earlier result\r\n");
  EXPECT_EQ(folder.read("01DHW001.txt"), goodInput);
  EXPECT_EQ(folder.read("01DHW002.txt"), badInput);
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"01DHW001.txt", "01DHW002.txt", "01DHW003.txt"}));
}

struct BreakCase {
  std::string name;
  std::string input;
  std::string consoleBeforeBreak;  // the break is sent once this much has been written
};

// Names the case in a failure message, with what was typed before the break.
void PrintTo(const BreakCase& testCase, std::ostream* out) {
  *out << testCase.name << " (input " << testing::PrintToString(testCase.input) << ')';
}

class BreakAtPrompt : public testing::TestWithParam<BreakCase> {};

// The break at each prompt: exit status 255, no report, no further output, no file.
TEST_P(BreakAtPrompt, EndsAtOnceWithoutReport) {
  const BreakCase& testCase = GetParam();
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"1"}));
  folder.write("06DHW002.txt", profileOf({"2"}));
  ProcessOutcome outcome =
      runSuperpose(folder, testCase.input, static_cast<long>(testCase.consoleBeforeBreak.size()));
  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_EQ(outcome.output, testCase.consoleBeforeBreak);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"06DHW001.txt", "06DHW002.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, BreakAtPrompt,
    testing::Values(
        BreakCase{"TimeScale", "", opening() + timeScaleQuestion()},
        BreakCase{"Volume", "6\n100\n",
                  opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion()},
        BreakCase{"OutputName", "6\n100\n100\n\n",
                  opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
                      volumeQuestion() + line("Two or more identical files will be superponed !") +
                      outputNameQuestion(" 200")}),
    [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

// The break at the final prompt comes after the output is complete: it stays.
TEST(Interruption, BreakAtFinalPromptKeepsCompleteOutput) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"1"}));
  folder.write("06DHW002.txt", profileOf({"2"}));
  std::string console = opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
                        volumeQuestion() + passStart() + summary("     0", "300", "06DHW003.txt");
  ProcessOutcome outcome =
      runSuperpose(folder, "6\n100\n200\n\n", static_cast<long>(console.size()));
  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_EQ(outcome.output, console);
  EXPECT_EQ(folder.read("06DHW003.txt"), profileOf({"     3"}));
}

// The break in the middle of a long pass (ten one-minute years): no report, no output and no
// temporary file, inputs unchanged.
TEST(Interruption, BreakInTheMiddleOfAPass) {
  ScratchFolder folder;
  std::string input1 = periodicProfile(5256000, 9, 2, "   120", "     0");
  std::string input2 = periodicProfile(5256000, 11, 5, "    60", "     0");
  folder.write("01DHW001.txt", input1);
  folder.write("01DHW002.txt", input2);
  std::string console = opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
                        volumeQuestion() + line("Please wait !") + "10%  ";
  ProcessOutcome outcome =
      runSuperpose(folder, "1\n100\n200\n\n", static_cast<long>(console.size()));
  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_EQ(outcome.output.substr(0, console.size()), console);
  EXPECT_EQ(outcome.output.find("Runtime error"), std::string::npos);
  EXPECT_EQ(folder.read("01DHW001.txt"), input1);
  EXPECT_EQ(folder.read("01DHW002.txt"), input2);
#ifdef _WIN32
  // Under wine the break reaches the program through a helper process, seconds late: when the
  // pass had ended by then, the break met the final prompt, and the complete output stays.
  if (outcome.output.find("Total load") != std::string::npos) {
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"01DHW001.txt", "01DHW002.txt", "01DHW003.txt"}));
    GTEST_SKIP() << "the break arrived only after the pass had ended";
  }
#endif
  EXPECT_EQ(outcome.output.find("Total load"), std::string::npos)
      << "the break was meant to arrive during the pass";
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"01DHW001.txt", "01DHW002.txt"}));
}

}  // namespace
