// Refused access and too many open files: the run stops with the failure code of the file
// system (5, 3 or 4) and leaves the folder exactly as it found it. Runs as an unprivileged user,
// since root may read and write whatever it likes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "reliability/fault_support.h"

namespace {

namespace fs = std::filesystem;
using namespace transcript;

// Every entry of the folder with its content ("<folder>" for a folder).
std::map<std::string, std::string> snapshot(const ScratchFolder& folder) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : folder.names()) {
    entries[name] = fs::is_directory(folder.path() / name) ? "<folder>" : folder.read(name);
  }
  return entries;
}

std::string volumeQuestions(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += volumeQuestion();
  return text;
}

struct AccessCase {
  std::string name;
  std::function<void(const ScratchFolder&)> setUp;  // after the two profiles are written
  std::string answers;
  std::string consoleAfterTimeScale;  // what follows the time-scale question
  int expectedStatus;
};

// Names the case in a failure message, with what was typed.
void PrintTo(const AccessCase& testCase, std::ostream* out) {
  *out << testCase.name << " (answers " << testing::PrintToString(testCase.answers) << ')';
}

class RefusedAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(RefusedAccess, StopsWithTheCodeAndChangesNothing) {
  const AccessCase& testCase = GetParam();
  ScratchFolder folder;
  openToEveryone(folder.path());
  folder.write("06DHW001.txt", profileOf({"5", "7"}));
  folder.write("06DHW002.txt", profileOf({"10", "20"}));
  testCase.setUp(folder);
  std::map<std::string, std::string> before = snapshot(folder);

  ProcessRequest request = requestIn(folder, testCase.answers);
  request.program = programForEveryone();
  request.unprivileged = true;
  ProcessOutcome outcome = runProcess(request);

  EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
  EXPECT_EQ(maskStopLocation(outcome.output), opening() + timeScaleQuestion() +
                                                  testCase.consoleAfterTimeScale +
                                                  stopReport(testCase.expectedStatus));
  fs::permissions(folder.path(), fs::perms::all);
  EXPECT_EQ(snapshot(folder), before);
}

void chmodEntry(const ScratchFolder& folder, const std::string& name, mode_t mode) {
  ASSERT_EQ(::chmod((folder.path() / name).c_str(), mode), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedAccess,
    testing::Values(
        AccessCase{"InputThatMayNotBeRead",
                   [](const ScratchFolder& folder) { chmodEntry(folder, "06DHW002.txt", 0); },
                   "6\n100\n200\n\n", volumeQuestions(2), 5},
        AccessCase{"OutputNameIsAFolder",
                   [](const ScratchFolder& folder) {
                     fs::create_directory(folder.path() / "06DHW003.txt");
                   },
                   "6\n100\n200\n\n", volumeQuestions(3), 5},
        AccessCase{"ReadOnlyEarlierOutput",
                   [](const ScratchFolder& folder) {
                     folder.write("06DHW003.txt", "earlier result\r\n");
                     chmodEntry(folder, "06DHW003.txt", 0444);
                   },
                   "6\n100\n200\n\n", volumeQuestions(3), 5},
        AccessCase{"FolderClosedToNewFiles",
                   [](const ScratchFolder& folder) { chmodEntry(folder, ".", 0555); },
                   "6\n100\n200\n\n", volumeQuestions(3), 5},
        AccessCase{"TypedNameInAMissingFolder", [](const ScratchFolder&) {},
                   "6\n100\n100\n\nnowhere/mix\n",
                   volumeQuestions(3) + line("Two or more identical files will be superponed !") +
                       outputNameQuestion(" 200"),
                   3}),
    [](const testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

struct OpenFilesCase {
  std::string name;
  long openFilesLimit;  // descriptors 0, 1 and 2 are taken by the console
  std::string consoleAfterTimeScale;
};

// Names the case in a failure message, with the limit it runs under.
void PrintTo(const OpenFilesCase& testCase, std::ostream* out) {
  *out << testCase.name << " (open-files limit " << testCase.openFilesLimit << ')';
}

class TooManyOpenFiles : public testing::TestWithParam<OpenFilesCase> {};

// Sets an environment variable for the runs started while it lives, then restores it.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    ::setenv(name, value, 1);
  }
  ~EnvironmentSetting() {
    if (previous_) {
      ::setenv(name_, previous_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// Fourteen inputs of 100 l/day, each opened on its own, under a limit on open files.
TEST_P(TooManyOpenFiles, StopsWith4AndLeavesNothingBehind) {
  const OpenFilesCase& testCase = GetParam();
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"5", "7"}));
  std::string answers = "6\n";
  for (int i = 0; i < 14; ++i) answers += "100\n";
  ProcessRequest request = requestIn(folder, answers + "\nall\n\n");
  request.openFilesLimit = testCase.openFilesLimit;
  // A sanitized build's leak check at exit needs descriptors of its own, which the limit takes.
  EnvironmentSetting noLeakCheck("LSAN_OPTIONS", "detect_leaks=0");
  ProcessOutcome outcome = runProcess(request);

  EXPECT_EQ(outcome.exitStatus, 4);
  EXPECT_EQ(maskStopLocation(outcome.output),
            opening() + timeScaleQuestion() + testCase.consoleAfterTimeScale + stopReport(4));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"06DHW001.txt"});
  EXPECT_EQ(folder.read("06DHW001.txt"), profileOf({"5", "7"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TooManyOpenFiles,
    testing::Values(
        // Seven inputs take descriptors 3 to 9; the eighth finds none.
        OpenFilesCase{"AmongTheInputs", 10, volumeQuestions(8)},
        // All fourteen inputs are open (3 to 16); the output finds none.
        OpenFilesCase{"AtTheOutput", 17,
                      volumeQuestions(15) +
                          line("Two or more identical files will be superponed !") +
                          outputNameQuestion("1400")}),
    [](const testing::TestParamInfo<OpenFilesCase>& info) { return info.param.name; });

}  // namespace
