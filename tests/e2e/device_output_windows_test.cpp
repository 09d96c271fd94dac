// Windows on whole runs: a device name as the new profile's name is written straight (NUL is a
// dry run), in the dialogue and for `superpose add -o`, and hidden or system files are not found
// as profiles.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "cli/command_run.h"
#include "e2e/e2e_support.h"

namespace {

using namespace transcript;

// The dialogue of a run whose output name is typed: the same text for any name.
std::string consoleForName(const std::string& name) {
  return opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() + volumeQuestion() +
         line("Two or more identical files will be superponed !") + outputNameQuestion(" 200") +
         passStart() + summary("     2", "200", name + ".txt");
}

TEST(WindowsDevices, NulAsTheNewProfileIsADryRun) {
  for (const std::string name : {"NUL", "nul"}) {
    ScratchFolder folder;
    folder.write("06DHW001.txt", profileOf({"5", "7"}));
    ProcessOutcome outcome = runSuperpose(folder, "6\n100\n100\n\n" + name + "\n\n");
    EXPECT_EQ(outcome.exitStatus, 0) << name;
    EXPECT_EQ(outcome.output, consoleForName(name)) << name;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"06DHW001.txt"}) << name;
  }
}

TEST(WindowsDevices, AddToNulIsADryRun) {
  ScratchFolder folder;
  folder.write("a.txt", profileOf({"1", "2"}));
  for (const char* name : {"NUL", "nul.txt"}) {
    CommandOutcome outcome = runCommand(folder, {"add", "-t", "60", "a.txt", "a.txt", "-o", name});
    EXPECT_EQ(outcome.exitStatus, 0) << name << ": " << outcome.errors;
    EXPECT_EQ(outcome.errors, "") << name;
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"a.txt"});
}

TEST(WindowsProfiles, HiddenAndSystemFilesAreNotFound) {
  for (DWORD attribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    ScratchFolder folder;
    folder.write("06DHW001.txt", profileOf({"5", "7"}));
    folder.write("06DHW002.txt", profileOf({"10", "20"}));
    SetFileAttributesW((folder.path() / "06DHW002.txt").c_str(), attribute);
    ProcessOutcome outcome = runSuperpose(folder, "6\n100\n200\n\n");
    EXPECT_EQ(outcome.output.find(fileNotFound("06DHW002.txt")) != std::string::npos, true)
        << outcome.output;
    SetFileAttributesW((folder.path() / "06DHW002.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

}  // namespace
