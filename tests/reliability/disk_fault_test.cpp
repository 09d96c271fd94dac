// A full disk under the output and a standard output that takes nothing: the run ends with code
// 101 (or the system's own code), never hangs, leaves no partial output and no temporary file,
// and an earlier file of the output's name keeps its bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reliability/fault_support.h"

namespace {

namespace fs = std::filesystem;
using namespace transcript;

constexpr const char* kEarlier = "earlier result\r\n";

// The dialogue up to the pass for inputs of 100 and 300 l/day (300 is not original, so the
// output's name is typed).
std::string consoleUpToPass() {
  return opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
         line("The given daily load volume does not belong to an original file !") +
         volumeQuestion() + outputNameQuestion(" 400") + line("Please wait !");
}

struct DiskFullCase {
  std::string name;
  bool smallDisk;  // true: a mounted 64 KiB disk; false: a file-size limit on the run
  long fileSizeLimit;
  long records;       // output records of 8 bytes each
  bool failsAtClose;  // the output fits the write buffer: the failure comes when it is closed
};

// Names the case in a failure message, with the fault it makes.
void PrintTo(const DiskFullCase& testCase, std::ostream* out) {
  *out << testCase.name << " (" << testCase.records << " records, ";
  if (testCase.smallDisk) {
    *out << "a 64 KiB disk)";
  } else {
    *out << "file-size limit " << testCase.fileSizeLimit << ')';
  }
}

class DiskFull : public testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFull, StopsWith101AndKeepsTheEarlierFile) {
  const DiskFullCase& testCase = GetParam();
  ScratchFolder folder;
  std::string input1 = periodicProfile(testCase.records, 7, 3, "12", "0");
  std::string input2 = periodicProfile(testCase.records, 5, 1, "3", "0");
  folder.write("06DHW001.txt", input1);
  folder.write("06DHW003.txt", input2);
  fs::path disk = folder.path() / "disk";
  std::optional<SmallDisk> smallDisk;  // unmounted before the folder goes
  if (testCase.smallDisk) {
    smallDisk.emplace(disk, 64 * 1024);
    if (!smallDisk->mounted()) GTEST_SKIP() << smallDisk->reason();
  } else {
    fs::create_directories(disk);
  }
  folder.write("disk/full.txt", kEarlier);

  ProcessRequest request = requestIn(folder, "6\n100\n300\n\ndisk/full\n\n");
  request.fileSizeLimitBytes = testCase.fileSizeLimit;
  ProcessOutcome outcome = runProcess(request);

  std::string pass = testCase.failsAtClose ? "\r\n" : "";
  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitStatus, 101);
  EXPECT_EQ(maskStopLocation(outcome.output), consoleUpToPass() + pass + stopReport(101));
  EXPECT_EQ(folder.read("disk/full.txt"), kEarlier);
  std::vector<std::string> onDisk;
  for (const fs::directory_entry& entry : fs::directory_iterator(disk)) {
    onDisk.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(onDisk, std::vector<std::string>{"full.txt"}) << "no temporary file may stay";
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"06DHW001.txt", "06DHW003.txt", "disk"}));
  EXPECT_EQ(folder.read("06DHW001.txt"), input1);
  EXPECT_EQ(folder.read("06DHW003.txt"), input2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFull,
    testing::Values(DiskFullCase{"SmallDiskFillsDuringThePass", true, -1, 20000, false},
                    DiskFullCase{"FileSizeLimitDuringThePass", false, 100000, 20000, false},
                    DiskFullCase{"FileSizeLimitAtTheClose", false, 8192, 2500, true}),
    [](const testing::TestParamInfo<DiskFullCase>& info) { return info.param.name; });

struct ConsoleFaultCase {
  std::string name;
  std::string outputPath;  // empty: standard output closed
  bool longPass;           // a one-minute year: the progress is handed over during the pass
  std::string answers;
  int expectedStatus;
  // The console fails only once the new profile may be complete: it is then either there,
  // complete, or not made yet; never partial.
  bool mayComplete;
};

// Names the case in a failure message, with the console it writes to and what was typed.
void PrintTo(const ConsoleFaultCase& testCase, std::ostream* out) {
  *out << testCase.name << " (standard output "
       << (testCase.outputPath.empty() ? std::string("closed") : testCase.outputPath)
       << ", answers " << testing::PrintToString(testCase.answers) << ')';
}

class ConsoleUnwritable : public testing::TestWithParam<ConsoleFaultCase> {};

// A console that takes nothing ends the run with a failure code instead of a silent success or
// a hang; the profiles on disk are as a stop or a complete run leaves them.
TEST_P(ConsoleUnwritable, EndsWithTheFailureCode) {
  const ConsoleFaultCase& testCase = GetParam();
  ScratchFolder folder;
  long records = testCase.longPass ? 525600 : 3;
  std::string input1 = periodicProfile(records, 9, 2, "   120", "     0");
  std::string input2 = periodicProfile(records, 11, 5, "    60", "     0");
  folder.write("01DHW001.txt", input1);
  folder.write("01DHW002.txt", input2);
  folder.write("01DHW003.txt", kEarlier);

  ProcessRequest request = requestIn(folder, testCase.answers);
  request.timeLimitSeconds = 30;
  request.outputPath = testCase.outputPath;
  request.closeStandardOutput = testCase.outputPath.empty();
  ProcessOutcome outcome = runProcess(request);

  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
  std::string result = folder.read("01DHW003.txt");
  if (testCase.mayComplete) {
    EXPECT_TRUE(result == kEarlier || result == profileOf({"     0", "     0", "   120"}))
        << result;
  } else {
    EXPECT_EQ(result, kEarlier);
  }
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"01DHW001.txt", "01DHW002.txt", "01DHW003.txt"}));
  EXPECT_EQ(folder.read("01DHW001.txt"), input1);
  EXPECT_EQ(folder.read("01DHW002.txt"), input2);
}

std::string manyWrongTimeScales() {
  std::string answers;
  for (int i = 0; i < 300; ++i) answers += "5\n";
  return answers + "1\n100\n200\n\n\n";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ConsoleUnwritable,
    testing::Values(ConsoleFaultCase{"FullDeviceAtTheFirstProgress", "/dev/full", true,
                                     "1\n100\n200\n\n\n", 101, false},
                    // A closed standard output is an invalid handle: code 6.
                    ConsoleFaultCase{"ClosedAtTheFirstProgress", "", true, "1\n100\n200\n\n\n", 6,
                                     false},
                    ConsoleFaultCase{"FullDeviceInTheDialogue", "/dev/full", false,
                                     manyWrongTimeScales(), 101, false},
                    ConsoleFaultCase{"FullDeviceInAShortRun", "/dev/full", false,
                                     "1\n100\n200\n\n\n", 101, true},
                    ConsoleFaultCase{"ClosedInAShortRun", "", false, "1\n100\n200\n\n\n", 6, true}),
    [](const testing::TestParamInfo<ConsoleFaultCase>& info) { return info.param.name; });

}  // namespace
