// `superpose add` meeting the system: a folder it may not write, another spelling of an input
// through a hard link, the break signal in a long pass (POSIX: links, permissions, signals).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_run.h"

namespace {

TEST(AddSystem, FolderClosedToNewFilesIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as user nobody";
  ScratchFolder folder;
  folder.write("a.txt", profileOf({"1", "2"}));
  std::filesystem::create_directory(folder.path() / "closed");
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  std::filesystem::permissions(folder.path() / "closed", std::filesystem::perms::owner_all |
                                                             std::filesystem::perms::others_read |
                                                             std::filesystem::perms::others_exec);
  CommandOutcome outcome =
      runCommand(folder, {"add", "-t", "60", "a.txt", "a.txt", "-o", "closed/x.txt"}, {-1, true});
  EXPECT_EQ(outcome.exitStatus, 5);
  EXPECT_NE(outcome.errors.find("closed/x.txt: access refused"), std::string::npos)
      << outcome.errors;
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "closed"));
}

TEST(AddSystem, HardLinkToAnInputIsRefused) {
  ScratchFolder folder;
  folder.write("a.txt", profileOf({"1", "2"}));
  std::filesystem::create_hard_link(folder.path() / "a.txt", folder.path() / "link.txt");
  CommandOutcome outcome =
      runCommand(folder, {"add", "-t", "60", "a.txt", "a.txt", "-o", "link.txt"});
  EXPECT_EQ(outcome.exitStatus, 64);
  EXPECT_NE(outcome.errors.find("would replace one of the inputs"), std::string::npos);
  EXPECT_EQ(folder.read("a.txt"), profileOf({"1", "2"}));
}

// Ten one-minute years, four times: the break arrives in the pass and leaves nothing.
TEST(AddSystem, BreakInTheLongPassLeavesNothing) {
  ScratchFolder folder;
  folder.write("long.txt", periodicProfile(5256000, 9, 2, "   120", "     0"));
  folder.write("old.txt", "earlier content");
  CommandOutcome outcome = runCommand(
      folder, {"add", "-t", "1", "long.txt", "long.txt", "long.txt", "long.txt", "-o", "old.txt"},
      {0.3, false});
  if (outcome.exitStatus == 0) GTEST_SKIP() << "the pass ended before the break arrived";
  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_EQ(outcome.errors, "");
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"long.txt", "old.txt"}));
  EXPECT_EQ(folder.read("old.txt"), "earlier content");
}

}  // namespace
