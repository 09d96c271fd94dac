// The durable write, watched at the system calls: the new profile's data is synced to the disk
// before it is renamed into place, its folder after that, and a failing sync ends the run with
// its failure code, with no new profile, no temporary file, and an earlier file of the name left
// as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/fault_support.h"

namespace {

using namespace transcript;

constexpr const char* kEarlier = "earlier result\r\n";

// One traced call: its name, the paths it was given and whether it succeeded.
struct TracedCall {
  std::string call;
  std::vector<std::string> paths;
  bool ok = false;
};

std::string fileNameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

bool isSync(const TracedCall& traced) {
  return traced.call == "fsync" || traced.call == "fdatasync";
}

bool isRename(const TracedCall& traced) {
  return traced.call == "rename" || traced.call == "renameat" || traced.call == "renameat2";
}

// A successful sync of the new file: under its temporary name, or, on Linux, while it has no
// name yet, which the system shows as "<folder>/#<number> (deleted)".
bool syncsTheNewFile(const TracedCall& traced, const std::string& temporary) {
  if (!isSync(traced) || !traced.ok) return false;
  if (traced.paths.size() == 1) return fileNameOf(traced.paths[0]) == temporary;
  return traced.paths.size() == 2 && traced.paths[1] == "(deleted)" &&
         fileNameOf(traced.paths[0]).rfind('#', 0) == 0;
}

// The calls of the log in their order.
std::vector<TracedCall> readTrace(const std::string& log) {
  std::vector<TracedCall> calls;
  std::istringstream lines(log);
  for (std::string text; std::getline(lines, text);) {
    std::istringstream words(text);
    TracedCall traced;
    words >> traced.call;
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    if (rest.empty()) continue;
    traced.ok = rest.back() == "ok";
    rest.pop_back();
    traced.paths = rest;
    calls.push_back(traced);
  }
  return calls;
}

// A run of the program with the trace library preloaded; the sanitizers' runtime, when the
// program has one, has to come first in the list.
class DurableWrite : public testing::Test {
 protected:
  DurableWrite() : logFolder_(), folder_() {
    folder_.write("06DHW001.txt", profileOf({"5", "7"}));
    folder_.write("06DHW002.txt", profileOf({"10", "20"}));
  }

  ProcessOutcome run(int syncError) {
    ProcessRequest request = requestIn(folder_, "6\n100\n200\n\n\n");
    std::string preload = SUPERPOSE_PRELOAD_FIRST;
    if (!preload.empty()) preload += ":";
    request.environment = {"LD_PRELOAD=" + preload + SUPERPOSE_SYNC_TRACE,
                           "SUPERPOSE_SYNC_LOG=" + logPath(),
                           "SUPERPOSE_SYNC_FAIL=" + std::to_string(syncError)};
    return runProcess(request);
  }

  std::string logPath() const { return (logFolder_.path() / "calls.log").string(); }
  std::vector<TracedCall> trace() const { return readTrace(logFolder_.read("calls.log")); }

  ScratchFolder logFolder_;  // apart, so the log is no entry of the run's folder
  ScratchFolder folder_;
};

TEST_F(DurableWrite, TheNewProfileIsSyncedBeforeItTakesItsName) {
  ProcessOutcome outcome = run(0);
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.output;
  ASSERT_EQ(folder_.read("06DHW003.txt"), profileOf({"    15", "    27"}));

  std::vector<TracedCall> calls = trace();
  std::size_t renamed = calls.size();
  for (std::size_t at = 0; at < calls.size(); ++at) {
    if (isRename(calls[at]) && calls[at].ok && calls[at].paths.size() == 2 &&
        fileNameOf(calls[at].paths[1]) == "06DHW003.txt") {
      renamed = at;
    }
  }
  ASSERT_LT(renamed, calls.size()) << "no rename into 06DHW003.txt was traced; the log:\n"
                                   << logFolder_.read("calls.log");
  const std::string temporary = fileNameOf(calls[renamed].paths[0]);
  EXPECT_NE(temporary, "06DHW003.txt");
  bool synced = false;
  for (std::size_t at = 0; at < renamed; ++at) {
    synced = synced || syncsTheNewFile(calls[at], temporary);
  }
  EXPECT_TRUE(synced) << "no sync of " << temporary << " before its rename; the log:\n"
                      << logFolder_.read("calls.log");
  // "New file:" means the new name survives a power cut: the folder is synced after the rename.
  const std::string folder = std::filesystem::canonical(folder_.path()).string();
  bool folderSynced = false;
  for (std::size_t at = renamed + 1; at < calls.size(); ++at) {
    folderSynced = folderSynced || (isSync(calls[at]) && calls[at].ok &&
                                    calls[at].paths.size() == 1 && calls[at].paths[0] == folder);
  }
  EXPECT_TRUE(folderSynced) << "no sync of the folder after the rename; the log:\n"
                            << logFolder_.read("calls.log");
}

#ifdef __linux__
// A long profile is handed to the device a megabyte at a time while it is written: whole pages,
// in order, from the start, none past the bytes written and all before the sync.
TEST_F(DurableWrite, ALongProfileIsWrittenBackInOrderBeforeTheSync) {
  std::vector<std::string> records(300000, "     5");
  folder_.write("01DHW001.txt", profileOf(records));
  folder_.write("01DHW002.txt", profileOf(records));
  ProcessRequest request = requestIn(folder_, "1\n100\n200\n\n\n");
  std::string preload = SUPERPOSE_PRELOAD_FIRST;
  if (!preload.empty()) preload += ":";
  request.environment = {"LD_PRELOAD=" + preload + SUPERPOSE_SYNC_TRACE,
                         "SUPERPOSE_SYNC_LOG=" + logPath()};
  ProcessOutcome outcome = runProcess(request);
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.output;
  const std::uint64_t size = folder_.read("01DHW003.txt").size();
  ASSERT_EQ(size, 300000u * 8);

  std::uint64_t writtenBack = 0;
  int ranges = 0;
  bool synced = false;
  for (const TracedCall& traced : trace()) {
    if (isSync(traced) && traced.ok) synced = true;
    if (traced.call != "sync_file_range") continue;
    ASSERT_GE(traced.paths.size(), 3u);
    const std::uint64_t offset = std::stoull(traced.paths[traced.paths.size() - 2]);
    const std::uint64_t length = std::stoull(traced.paths.back());
    EXPECT_FALSE(synced) << "a range written back after a sync";
    EXPECT_TRUE(traced.ok);
    EXPECT_EQ(offset, writtenBack);
    EXPECT_EQ((offset + length) % 4096, 0u);
    writtenBack = offset + length;
    ++ranges;
  }
  EXPECT_LE(writtenBack, size);
  EXPECT_GE(ranges, 2) << logFolder_.read("calls.log");
}
#endif

struct SyncFailureCase {
  std::string name;
  int error;         // what the sync fails with
  int expectedCode;  // the run's failure code
};

void PrintTo(const SyncFailureCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class FailingSync : public DurableWrite, public testing::WithParamInterface<SyncFailureCase> {};

TEST_P(FailingSync, StopsAndLeavesTheEarlierFile) {
  const SyncFailureCase& testCase = GetParam();
  folder_.write("06DHW003.txt", kEarlier);
  ProcessOutcome outcome = run(testCase.error);

  EXPECT_EQ(outcome.exitStatus, testCase.expectedCode);
  EXPECT_EQ(maskStopLocation(outcome.output), opening() + timeScaleQuestion() + volumeQuestion() +
                                                  volumeQuestion() + volumeQuestion() +
                                                  passStart() + stopReport(testCase.expectedCode));
  EXPECT_EQ(folder_.read("06DHW003.txt"), kEarlier);
  EXPECT_EQ(folder_.names(),
            (std::vector<std::string>{"06DHW001.txt", "06DHW002.txt", "06DHW003.txt"}))
      << "no temporary file may stay";
  EXPECT_EQ(folder_.read("06DHW001.txt"), profileOf({"5", "7"}));
  EXPECT_EQ(folder_.read("06DHW002.txt"), profileOf({"10", "20"}));
  bool syncFailed = false;
  for (const TracedCall& traced : trace())
    syncFailed = syncFailed || (isSync(traced) && !traced.ok);
  EXPECT_TRUE(syncFailed) << "the failing sync was never called";
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingSync,
                         testing::Values(SyncFailureCase{"WriteFault", EIO, 160},
                                         SyncFailureCase{"DiskFull", ENOSPC, 101}),
                         [](const testing::TestParamInfo<SyncFailureCase>& info) {
                           return info.param.name;
                         });

}  // namespace
