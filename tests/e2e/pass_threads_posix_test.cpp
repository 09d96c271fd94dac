// The threads of the pass, as SUPERPOSE_THREADS sets them or the inputs' size decides: the same
// console, the same output file and the same stop, whichever thread reads which input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/process_runner.h"

namespace {

struct ThreadsCase {
  const char* name;
  // Where the third input holds a record that is not a number (-1: nowhere).
  long badRecordAt;
};

class PassThreads : public testing::TestWithParam<ThreadsCase> {};

ProcessOutcome runWithThreads(const ScratchFolder& folder, const std::string& setting) {
  ProcessRequest request;
  request.program = SUPERPOSE_EXECUTABLE;
  request.workingFolder = folder.path().string();
  // Five one-minute inputs; the output takes the standard name, 01DHW031.txt.
  request.input = "1\n100\n200\n400\n800\n1600\n\n\n";
  request.environment = {"SUPERPOSE_THREADS=" + setting};
  return runProcess(request);
}

TEST_P(PassThreads, EverySettingGivesTheSameRun) {
  const ThreadsCase& c = GetParam();
  // 40000 records: several blocks of the pass, each input's draws in other records.
  constexpr long kRecords = 40000;
  ScratchFolder folder;
  const char* names[] = {"01DHW001.txt", "01DHW002.txt", "01DHW004.txt", "01DHW008.txt",
                         "01DHW016.txt"};
  for (int k = 0; k < 5; ++k) {
    std::string text =
        periodicProfile(kRecords, 7 + k, k, "    " + std::to_string(12 + k), "     0");
    if (k == 2 && c.badRecordAt >= 0) text.replace(c.badRecordAt * 8, 6, "  x1  ");
    folder.write(names[k], text);
  }

  // "1" and "2" set the threads; anything else leaves them to the inputs' size (one thread for
  // these few megabytes).
  const std::vector<std::string> settings = {"1", "2", "", "3"};
  std::vector<ProcessOutcome> outcomes;
  std::vector<std::string> sums;
  for (const std::string& setting : settings) {
    outcomes.push_back(runWithThreads(folder, setting));
    sums.push_back(c.badRecordAt >= 0 ? "" : folder.read("01DHW031.txt"));
  }
  for (std::size_t k = 0; k < settings.size(); ++k) {
    SCOPED_TRACE("SUPERPOSE_THREADS=" + settings[k]);
    ASSERT_FALSE(outcomes[k].timedOut);
    EXPECT_EQ(outcomes[k].exitStatus, outcomes[0].exitStatus);
    EXPECT_EQ(outcomes[k].output, outcomes[0].output);
    EXPECT_TRUE(sums[k] == sums[0]) << "the output file differs";
  }
  if (c.badRecordAt >= 0) {
    EXPECT_NE(outcomes[0].output.find("Runtime error 106"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "01DHW031.txt"));
  } else {
    EXPECT_EQ(sums[0].size(), static_cast<std::size_t>(kRecords) * 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PassThreads,
                         testing::Values(ThreadsCase{"NoFailure", -1},
                                         ThreadsCase{"BadRecordEarly", 100},
                                         // At block edges: blocks of 2048 records on one
                                         // thread or two.
                                         ThreadsCase{"BadRecordAtABlockEdge", 8192},
                                         ThreadsCase{"BadRecordAtAOneThreadBlockEdge", 2048},
                                         ThreadsCase{"BadRecordNearTheEnd", 39990}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
