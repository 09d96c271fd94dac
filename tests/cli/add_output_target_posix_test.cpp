// `superpose add -o FILE` meets the same protections as the dialogue's output: permissions kept,
// links followed, a FIFO written straight, every refusal before the pass, nothing left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_run.h"
#include "reliability/fault_support.h"

namespace {

namespace fs = std::filesystem;

// Written to a target before the run, so that a refused case can show the old bytes are still
// there.
constexpr const char* kEarlier = "earlier result\r\n";
// Each of a.txt's records is doubled: 1 + 1 gives 2.0 and 2 + 2 gives 4.0.
const std::string kSum = "    2.0\r\n    4.0\r\n";  // a.txt twice at 60 minutes

// One target case. setUp returns "" to go on or a reason to skip the case. expectedError is
// compared with the whole of standard error, not searched in it. withFifoReader opens a reader on
// the output before the run.
struct AddTargetCase {
  std::string name;
  std::string output;  // the -o argument
  // Sets the folder up; a text to skip the case with where the system cannot.
  std::function<std::string(const ScratchFolder&)> setUp;
  int expectedStatus;
  std::string expectedError;  // standard error, "" for none
  std::function<void(const ScratchFolder&)> check;
  bool unprivileged = false;
  bool withFifoReader = false;
  double breakAfterSeconds = -1;
};

class AddOutputTarget : public testing::TestWithParam<AddTargetCase> {};

TEST_P(AddOutputTarget, IsProtectedAsInTheDialogue) {
  const AddTargetCase& testCase = GetParam();
  ScratchFolder folder;
  openToEveryone(folder.path());
  folder.write("a.txt", profileOf({"1", "2"}));
  fs::create_directory(folder.path() / "sub");
  // setUp runs after a.txt and sub exist, so a case can link into sub. A skip reason ends the case
  // before the program runs.
  if (std::string skip = testCase.setUp(folder); !skip.empty()) GTEST_SKIP() << skip;

  std::optional<FifoReader> reader;
  // The reader must be open before the program opens the FIFO for writing, because such an open
  // waits for a reader. The break case has no reader, so the program waits there.
  if (testCase.withFifoReader) reader.emplace(folder.path() / testCase.output);
  CommandOutcome outcome =
      runCommand(folder, {"add", "-t", "60", "a.txt", "a.txt", "-o", testCase.output},
                 {testCase.breakAfterSeconds, testCase.unprivileged});
  if (reader) {
    EXPECT_EQ(reader->finish(), kSum);
  }
  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
  EXPECT_EQ(outcome.errors, testCase.expectedError);
  testCase.check(folder);
  // The folder and sub, where the link case's real file lives, must both hold no hidden names
  // after any case, whether it succeeded or was refused.
  EXPECT_TRUE(hiddenNames(folder.path()).empty());
  EXPECT_TRUE(hiddenNames(folder.path() / "sub").empty());
}

// Returns "" so that it can serve as a setUp's result with no skip. chmod runs after the write so
// the mode is exactly the one given, whatever the umask.
std::string writeEarlier(const ScratchFolder& folder, const std::string& name, mode_t mode) {
  folder.write(name, kEarlier);
  ::chmod((folder.path() / name).c_str(), mode);
  return "";
}

// lstat reports a symbolic link itself rather than its target. Because info starts zeroed, a path
// that cannot be read gives mode 0.
mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

// The long-name case uses 251 'n's plus ".txt", which makes 255 characters.
std::vector<AddTargetCase> addTargetCases() {
  return {
      {"PrivateFileStaysPrivate", "out.txt",
       [](const ScratchFolder& f) { return writeEarlier(f, "out.txt", 0600); }, 0, "",
       [](const ScratchFolder& f) {
         EXPECT_EQ(f.read("out.txt"), kSum);
         // The mask keeps the permission and special bits and drops the file-type bits, so 0600
         // must survive the overwrite.
         EXPECT_EQ(modeOf(f.path() / "out.txt") & 07777, 0600u);
       }},
      {"LinkStaysALink", "out.txt",
       [](const ScratchFolder& f) {
         writeEarlier(f, "sub/real.txt", 0640);
         // The link's target is relative, so it resolves from the folder holding the link, to
         // sub/real.txt.
         fs::create_symlink("sub/real.txt", f.path() / "out.txt");
         return std::string();
       },
       0, "",
       [](const ScratchFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f.path() / "out.txt"));
         EXPECT_EQ(f.read("sub/real.txt"), kSum);
         EXPECT_EQ(modeOf(f.path() / "sub/real.txt") & 07777, 0640u);
       }},
      {"HardLinkedFileIsRefused", "out.txt",
       [](const ScratchFolder& f) {
         writeEarlier(f, "out.txt", 0644);
         // The second name gives out.txt a link count of 2. After the refusal, both names must
         // still read the earlier bytes.
         fs::create_hard_link(f.path() / "out.txt", f.path() / "sub/other.txt");
         return std::string();
       },
       5, "superpose: out.txt: access refused\n",
       [](const ScratchFolder& f) {
         EXPECT_EQ(f.read("out.txt"), kEarlier);
         EXPECT_EQ(f.read("sub/other.txt"), kEarlier);
       }},
      {"FifoGetsTheLinesStraight", "pipe.txt",
       [](const ScratchFolder& f) {
         ::mkfifo((f.path() / "pipe.txt").c_str(), 0644);
         return std::string();
       },
       0, "", [](const ScratchFolder& f) { EXPECT_TRUE(S_ISFIFO(modeOf(f.path() / "pipe.txt"))); },
       false, true},
      {"BreakWhileAFifoWaitsForItsReader", "pipe.txt",
       [](const ScratchFolder& f) {
         ::mkfifo((f.path() / "pipe.txt").c_str(), 0644);
         return std::string();
       },
       255, "",
       [](const ScratchFolder& f) {
         // After the break, the FIFO is still there and nothing has been added beside it.
         EXPECT_EQ(f.names(), (std::vector<std::string>{"a.txt", "pipe.txt", "sub"}));
       },
       false, false, 0.5},
      {"LongestNameTheFileSystemTakes", std::string(251, 'n') + ".txt",
       [](const ScratchFolder& f) { return writeEarlier(f, std::string(251, 'n') + ".txt", 0644); },
       0, "",
       [](const ScratchFolder& f) { EXPECT_EQ(f.read(std::string(251, 'n') + ".txt"), kSum); }},
      {"AppendOnlyFileIsRefused", "out.txt",
       [](const ScratchFolder& f) {
         writeEarlier(f, "out.txt", 0644);
         if (!setAppendOnly(f.path() / "out.txt", true)) {
           return std::string("no append-only attribute here");
         }
         return std::string();
       },
       5, "superpose: out.txt: access refused\n",
       [](const ScratchFolder& f) {
         // The attribute is cleared before the read, so that the scratch folder can later delete
         // the file.
         setAppendOnly(f.path() / "out.txt", false);
         EXPECT_EQ(f.read("out.txt"), kEarlier);
       }},
      {"AnotherUsersFileInAStickyFolderIsRefused", "out.txt",
       [](const ScratchFolder& f) {
         // The file must belong to root, while the case runs the program unprivileged, so that the
         // file belongs to another user.
         if (::geteuid() != 0) return std::string("needs root to set up another user's file");
         writeEarlier(f, "out.txt", 0666);
         ::chmod(f.path().c_str(), 01777);
         return std::string();
       },
       5, "superpose: out.txt: access refused\n",
       [](const ScratchFolder& f) { EXPECT_EQ(f.read("out.txt"), kEarlier); }, true},
  };
}

INSTANTIATE_TEST_SUITE_P(Targets, AddOutputTarget, testing::ValuesIn(addTargetCases()),
                         [](const testing::TestParamInfo<AddTargetCase>& info) {
                           return info.param.name;
                         });

}  // namespace
