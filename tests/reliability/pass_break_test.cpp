// The break signal at several points of a long pass (six one-minute years): exit status 255,
// no report, no temporary file, the inputs byte for byte as they were, and an earlier file of
// the output's name unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reliability/fault_support.h"

namespace {

using namespace transcript;

// Long enough that the pass is still running when the signal comes, even on a busy machine.
constexpr long kRecords = 6 * 525600;
constexpr const char* kEarlier = "earlier result\r\n";

const std::string& firstInput() {
  static const std::string text = periodicProfile(kRecords, 9, 2, "   120", "     0");
  return text;
}

const std::string& secondInput() {
  static const std::string text = periodicProfile(kRecords, 11, 5, "    60", "     0");
  return text;
}

std::string progressUpTo(int percent) {
  std::string text;
  for (int shown = 10; shown <= percent; shown += 10) text += std::to_string(shown) + "%  ";
  return text;
}

class BreakDuringPass : public testing::TestWithParam<int> {};

TEST_P(BreakDuringPass, EndsWith255AndLeavesTheFolderAsItWas) {
  int percent = GetParam();
  ScratchFolder folder;
  folder.write("01DHW001.txt", firstInput());
  folder.write("01DHW002.txt", secondInput());
  folder.write("01DHW003.txt", kEarlier);
  std::string console = opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
                        volumeQuestion() + line("Please wait !") + progressUpTo(percent);

  ProcessRequest request = requestIn(folder, "1\n100\n200\n\n");
  request.breakAfterOutputBytes = static_cast<long>(console.size());
  ProcessOutcome outcome = runProcess(request);

  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_EQ(outcome.output.substr(0, console.size()), console);
  // Nothing but further progress may follow: no report, no summary.
  std::string after = outcome.output.substr(console.size());
  EXPECT_EQ(after.find_first_not_of("0123456789% "), std::string::npos) << after;
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"01DHW001.txt", "01DHW002.txt", "01DHW003.txt"}));
  EXPECT_EQ(folder.read("01DHW003.txt"), kEarlier);
  EXPECT_TRUE(folder.read("01DHW001.txt") == firstInput()) << "first input changed";
  EXPECT_TRUE(folder.read("01DHW002.txt") == secondInput()) << "second input changed";
}

// Near the start, early and in the middle of the pass (each leaves at least four years to go).
INSTANTIATE_TEST_SUITE_P(Points, BreakDuringPass, testing::Values(10, 100, 200),
                         [](const testing::TestParamInfo<int>& info) {
                           return "After" + std::to_string(info.param) + "Percent";
                         });

// The break at the output-name question, with an earlier file of the typed name present.
TEST(BreakDuringDialogue, AtTheOutputNameKeepsTheEarlierFile) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"1"}));
  folder.write("06DHW002.txt", profileOf({"2"}));
  folder.write("mix.txt", kEarlier);
  std::string console =
      opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() + volumeQuestion() +
      line("Two or more identical files will be superponed !") + outputNameQuestion(" 200");
  ProcessRequest request = requestIn(folder, "6\n100\n100\n\nmi");
  request.timeLimitSeconds = 20;
  request.breakAfterOutputBytes = static_cast<long>(console.size());
  ProcessOutcome outcome = runProcess(request);

  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_EQ(outcome.output, console);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"06DHW001.txt", "06DHW002.txt", "mix.txt"}));
  EXPECT_EQ(folder.read("mix.txt"), kEarlier);
}

}  // namespace
