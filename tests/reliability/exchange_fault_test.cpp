// A disk that fills while resample or export writes: the failure names the output, no temporary
// file stays, and an earlier file of the output's name is left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"
#include "e2e/e2e_support.h"
#include "reliability/fault_support.h"

namespace {

const std::vector<std::vector<std::string>> kWritingCommands = {
    {"resample", "-q", "--to", "1", "06DHW001.txt", "-o", "out.txt"},
    {"export", "-q", "--format", "csv", "06DHW001.txt", "-o", "out.txt"},
    {"export", "-q", "--format", "modelica", "06DHW001.txt", "-o", "out.txt"},
};

TEST(ExchangeFaults, FullDiskDuringThePassLeavesTheEarlierFile) {
  for (const std::vector<std::string>& arguments : kWritingCommands) {
    ScratchFolder folder;
    std::string input = periodicProfile(87600, 240, 7, "   300", "     0");
    folder.write("06DHW001.txt", input);
    folder.write("out.txt", "earlier\r\n");
    CommandOutcome run = runCommand(folder, arguments, {-1, false, 200000});
    EXPECT_EQ(run.exitStatus, 101) << arguments[0];
    EXPECT_NE(run.errors.find("superpose: out.txt: disk full or not writable"), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"06DHW001.txt", "out.txt"}));
    EXPECT_EQ(hiddenNames(folder.path()), std::vector<std::string>{});
    EXPECT_EQ(folder.read("out.txt"), "earlier\r\n");
    EXPECT_EQ(folder.read("06DHW001.txt"), input);
  }
}

}  // namespace
