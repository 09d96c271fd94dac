// A console that takes the text slowly: standard output handed over as a pipe in non-blocking
// mode, not read for a while. The run waits until the pipe takes more and loses no byte.
#include <gtest/gtest.h>

#include <string>

#include "reliability/fault_support.h"

namespace {

using namespace transcript;

TEST(SlowConsole, ANonBlockingPipeThatFillsUpLosesNoText) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"5", "7"}));
  folder.write("06DHW002.txt", profileOf({"10", "20"}));
  // Far more text than a pipe holds: 2000 refused time scales.
  std::string answers;
  std::string expected = opening();
  for (int i = 0; i < 2000; ++i) {
    answers += "5\n";
    expected += timeScaleQuestion() + timeScaleMessage();
  }
  answers += "6\n100\n200\n\n\n";
  expected += timeScaleQuestion() + volumeQuestion() + volumeQuestion() + volumeQuestion() +
              passStart() + summary("     4", "300", "06DHW003.txt");

  ProcessRequest request = requestIn(folder, answers);
  request.timeLimitSeconds = 30;
  request.nonBlockingOutput = true;
  request.outputHoldMilliseconds = 300;
  ProcessOutcome outcome = runProcess(request);

  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.output.size(), expected.size());
  EXPECT_TRUE(outcome.output == expected) << "the console text differs";
  EXPECT_EQ(folder.read("06DHW003.txt"), profileOf({"    15", "    27"}));
}

}  // namespace
