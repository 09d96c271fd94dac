// The console input that ends early, at every question: each ends the way the program promises
// (code 100 before a time scale, code 104 with no profile, otherwise a run on what was given),
// never by asking again and again.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/e2e_support.h"

namespace {

using namespace transcript;

const std::string kFirst = profileOf({"5", "7"});
const std::string kSecond = profileOf({"10", "20"});

struct InputEndCase {
  std::string name;
  std::string input;
  std::string consoleAfterTimeScale;  // what follows the first time-scale question
  int expectedStatus;
  std::map<std::string, std::string> newFiles;  // files the run leaves besides the profiles
};

std::string withoutProfile() {
  return line("At least two valid profiles need to be superponed !") + stopReport(104);
}

// One profile of 100 l/day at time scale 6: (5 + 7) / 60 x 6 = 1.2 litres, no daily line.
std::string singleProfileRun() {
  return line("At least two valid profiles need to be superponed !") + passStart() +
         summary("     1", "", "06DHW000.txt");
}

std::vector<InputEndCase> inputEndCases() {
  const std::map<std::string, std::string> singleOutput = {
      {"06DHW000.txt", profileOf({"     5", "     7"})}};
  return {
      {"OnlyBlanksAndEmptyLines", "  \r\n\t\n\n", "", 100, {}},
      {"CtrlZAtTheTimeScale",
       "\x1a"
       "6\n",
       "",
       100,
       {}},
      {"AtTheFirstVolume", "6\n", volumeQuestion() + withoutProfile(), 104, {}},
      {"AfterAMissingProfile",
       "6\n400\n",
       volumeQuestion() + fileNotFound("06DHW004.txt") + volumeQuestion() + withoutProfile(),
       104,
       {}},
      {"AfterOneVolume", "6\n100\n", volumeQuestion() + volumeQuestion() + singleProfileRun(), 0,
       singleOutput},
      {"InsideAVolumeAnswer", "6\n100\n20",
       volumeQuestion() + volumeQuestion() +
           line("The load volume shall be a multiple integer of 100 litres !") + volumeQuestion() +
           singleProfileRun(),
       0, singleOutput},
      {"CtrlZAtAVolume",
       "6\n100\n\x1a"
       "200\n",
       volumeQuestion() + volumeQuestion() + singleProfileRun(), 0, singleOutput},
      // The output's name is then empty: the file is named by the extension alone.
      {"AtTheOutputName",
       "6\n100\n100\n",
       volumeQuestion() + volumeQuestion() + volumeQuestion() +
           line("Two or more identical files will be superponed !") + outputNameQuestion(" 200") +
           passStart() + summary("     2", "200", ".txt"),
       0,
       {{".txt", profileOf({"    10", "    14"})}}},
  };
}

// Names the case in a failure message, with the whole console input.
void PrintTo(const InputEndCase& testCase, std::ostream* out) {
  *out << testCase.name << " (input " << testing::PrintToString(testCase.input) << ')';
}

class InputEnds : public testing::TestWithParam<InputEndCase> {};

TEST_P(InputEnds, EndsAsPromised) {
  const InputEndCase& testCase = GetParam();
  ScratchFolder folder;
  folder.write("06DHW001.txt", kFirst);
  folder.write("06DHW002.txt", kSecond);
  ProcessRequest request;
  request.program = SUPERPOSE_EXECUTABLE;
  request.workingFolder = folder.path().string();
  request.input = testCase.input;
  request.timeLimitSeconds = 20;
  ProcessOutcome outcome = runProcess(request);

  ASSERT_FALSE(outcome.timedOut) << "the run did not end";
  EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
  EXPECT_EQ(maskStopLocation(outcome.output),
            opening() + timeScaleQuestion() + testCase.consoleAfterTimeScale +
                (testCase.expectedStatus == 100 ? stopReport(100) : ""));
  std::vector<std::string> expectedNames = {"06DHW001.txt", "06DHW002.txt"};
  for (const auto& [name, content] : testCase.newFiles) {
    EXPECT_EQ(folder.read(name), content) << name;
    expectedNames.push_back(name);
  }
  std::sort(expectedNames.begin(), expectedNames.end());
  EXPECT_EQ(folder.names(), expectedNames);
  EXPECT_EQ(folder.read("06DHW001.txt"), kFirst);
  EXPECT_EQ(folder.read("06DHW002.txt"), kSecond);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputEnds, testing::ValuesIn(inputEndCases()),
                         [](const testing::TestParamInfo<InputEndCase>& info) {
                           return info.param.name;
                         });

}  // namespace
