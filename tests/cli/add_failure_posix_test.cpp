// `superpose add` meeting the system: a folder it may not write, another spelling of an input
// through a hard link, the break signal in a long pass (POSIX: links, permissions, signals).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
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
  // Ten years, 60 times: long enough for the break to come during the pass.
  std::vector<std::string> arguments{"add", "-t", "1"};
  arguments.insert(arguments.end(), 60, "long.txt");
  arguments.insert(arguments.end(), {"-o", "old.txt"});
  CommandOutcome outcome = runCommand(folder, arguments, {0.3, false});
  if (outcome.exitStatus == 0) GTEST_SKIP() << "the pass ended before the break arrived";
  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_EQ(outcome.errors, "");
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"long.txt", "old.txt"}));
  EXPECT_EQ(folder.read("old.txt"), "earlier content");
}

// An input that is a FIFO may keep the pass waiting for its writer: the break must still end
// the run at once, as the break ends a read.
TEST(AddSystem, BreakWhileAnInputFifoWaitsEndsTheRun) {
  ScratchFolder folder;
  const std::string fifo = (folder.path() / "flows.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const std::string records = "     1\r\n     2\r\n";
    if (::write(fd, records.data(), records.size()) < 0) {
      // The reader is gone: nothing more to do.
    }
    for (int wait = 0; wait < 3000 && !done; ++wait) ::usleep(10000);
    ::close(fd);
  });
  ProcessRequest request;
  request.program = SUPERPOSE_EXECUTABLE;
  request.workingFolder = folder.path().string();
  request.arguments = {"add", "-q", "-t", "1", "flows.txt", "-o", "sum.txt"};
  request.breakAfterSeconds = 0.5;
  request.timeLimitSeconds = 20;
  ProcessOutcome outcome = runProcess(request);
  done = true;
  writer.join();
  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitStatus, 255);
  EXPECT_FALSE(folder.has("sum.txt"));
}

}  // namespace
