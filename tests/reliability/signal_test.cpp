// Signals on whole runs: a kill that cannot be caught leaves no temporary file, a break that
// interrupts a file write ends as the break, and signals that the parent ignored stay ignored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "reliability/fault_support.h"

namespace {

namespace fs = std::filesystem;
using namespace transcript;

constexpr const char* kEarlier = "earlier result\r\n";

std::string consoleUpToCreate() {
  return opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() + volumeQuestion();
}

bool hasUnnamedFiles(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

class KilledDuringPass : public testing::TestWithParam<int> {};

// A signal that ends the process at once: the new file had no name yet, so nothing is left, and
// the earlier file is whole.
TEST_P(KilledDuringPass, LeavesNothingBehind) {
  int signal = GetParam();
  ScratchFolder folder;
  if (!hasUnnamedFiles(folder.path())) GTEST_SKIP() << "this file system has no unnamed files";
  std::string input = periodicProfile(3 * 525600, 9, 2, "   120", "     0");
  folder.write("01DHW001.txt", input);
  folder.write("01DHW002.txt", input);
  folder.write("01DHW003.txt", kEarlier);
  std::string console = opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
                        volumeQuestion() + line("Please wait !") + "10%  ";
  ProcessRequest request = requestIn(folder, "1\n100\n200\n\n");
  request.breakAfterOutputBytes = static_cast<long>(console.size());
  request.signalToSend = signal;
  ProcessOutcome outcome = runProcess(request);

  EXPECT_EQ(outcome.exitStatus, 128 + signal);
  EXPECT_EQ(outcome.output.substr(0, console.size()), console);
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"01DHW001.txt", "01DHW002.txt", "01DHW003.txt"}));
  EXPECT_EQ(folder.read("01DHW003.txt"), kEarlier);
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledDuringPass, testing::Values(SIGKILL, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == SIGKILL ? "Kill" : "Quit";
                         });

struct FifoBreakCase {
  std::string name;
  bool readerOpen;  // a reader holds the FIFO open but reads nothing: the writes fill it
};

class BreakWhileWritingAFifo : public testing::TestWithParam<FifoBreakCase> {};

// The program waits in a write (or in the open) of a FIFO output when the break comes: the
// interrupted call ends the run as the break, not as a failure.
TEST_P(BreakWhileWritingAFifo, EndsAsTheBreak) {
  ScratchFolder folder;
  std::string input = periodicProfile(525600, 9, 2, "   120", "     0");
  folder.write("01DHW001.txt", input);
  folder.write("01DHW002.txt", input);
  fs::path fifo = folder.path() / "01DHW003.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  int reader = GetParam().readerOpen ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;

  ProcessRequest request = requestIn(folder, "1\n100\n200\n\n");
  request.timeLimitSeconds = 20;
  // The answers come in one piece, so the console shows the first question at once and the rest
  // only at the end: the break goes a while after the first question, when the program waits in
  // the open or the write.
  request.breakAfterOutputBytes = static_cast<long>((opening() + timeScaleQuestion()).size());
  request.signalDelayMilliseconds = 500;
  ProcessOutcome outcome = runProcess(request);
  if (reader >= 0) ::close(reader);

  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitStatus, 255);
  std::string expected = consoleUpToCreate() + (GetParam().readerOpen ? line("Please wait !") : "");
  EXPECT_EQ(outcome.output, expected);
  struct stat info {};
  EXPECT_TRUE(::lstat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"01DHW001.txt", "01DHW002.txt", "01DHW003.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, BreakWhileWritingAFifo,
                         testing::Values(FifoBreakCase{"InTheWrite", true},
                                         FifoBreakCase{"InTheOpen", false}),
                         [](const testing::TestParamInfo<FifoBreakCase>& info) {
                           return info.param.name;
                         });

struct IgnoredCase {
  std::string name;
  int signal;
  bool ignoredByParent;
  int expectedStatus;
};

class SignalAtAPrompt : public testing::TestWithParam<IgnoredCase> {};

// The signal arrives while the program waits for the last volume, which comes afterwards.
TEST_P(SignalAtAPrompt, EndsTheRunUnlessTheParentIgnoredIt) {
  const IgnoredCase& testCase = GetParam();
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"5", "7"}));
  folder.write("06DHW002.txt", profileOf({"10", "20"}));
  std::string beforeSignal = opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion();
  ProcessRequest request = requestIn(folder, "6\n100\n");
  request.timeLimitSeconds = 20;
  request.breakAfterOutputBytes = static_cast<long>(beforeSignal.size());
  request.signalToSend = testCase.signal;
  request.inputAfterSignal = "200\n\n\n";
  if (testCase.ignoredByParent) request.ignoredSignals = {testCase.signal};
  ProcessOutcome outcome = runProcess(request);

  EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
  if (testCase.expectedStatus == 0) {
    EXPECT_EQ(outcome.output, beforeSignal + volumeQuestion() + passStart() +
                                  summary("     4", "300", "06DHW003.txt"));
    EXPECT_EQ(folder.read("06DHW003.txt"), profileOf({"    15", "    27"}));
  } else {
    EXPECT_EQ(outcome.output, beforeSignal);
    EXPECT_FALSE(folder.has("06DHW003.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAtAPrompt,
                         testing::Values(IgnoredCase{"HangUpUnderNohup", SIGHUP, true, 0},
                                         IgnoredCase{"TerminateIgnored", SIGTERM, true, 0},
                                         IgnoredCase{"InterruptIgnored", SIGINT, true, 0},
                                         IgnoredCase{"HangUpIsABreak", SIGHUP, false, 255},
                                         IgnoredCase{"TerminateIsABreak", SIGTERM, false, 255}),
                         [](const testing::TestParamInfo<IgnoredCase>& info) {
                           return info.param.name;
                         });

}  // namespace
