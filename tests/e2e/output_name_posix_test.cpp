// A typed output name that reaches an input through another path: a hard or symbolic link, an
// absolute path or a detour through a folder. It is refused like the input's own name, the
// question comes again, and the inputs keep their bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace transcript;

// With the 300 input, each record's sum is known in advance: 5+10 and 7+20.
const std::string kFirst = profileOf({"5", "7"});
const std::string kLast = profileOf({"10", "20"});

struct OtherPathCase {
  std::string name;
  std::function<void(const fs::path&)> setUp;         // after the inputs are written
  std::function<std::string(const fs::path&)> typed;  // the refused name, from the folder
};

void PrintTo(const OtherPathCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class OutputNameOnOtherPath : public testing::TestWithParam<OtherPathCase> {};

// The setup runs after both inputs exist, so a link or folder can point at them. The answers are
// time scale 6, volumes 100 and 300, an empty answer, the other path to refuse, and then "sum".
TEST_P(OutputNameOnOtherPath, IsRefusedAndTheInputsStay) {
  const OtherPathCase& testCase = GetParam();
  ScratchFolder folder;
  folder.write("06DHW001.txt", kFirst);
  folder.write("06DHW003.txt", kLast);
  testCase.setUp(folder.path());
  ProcessOutcome outcome =
      runSuperpose(folder, "6\n100\n300\n\n" + testCase.typed(folder.path()) + "\nsum\n\n");
  // The refused name brings back the output-name question with the same total of 400, and the run
  // then goes on with "sum".
  EXPECT_EQ(outcome.output,
            opening() + timeScaleQuestion() + volumeQuestion() + volumeQuestion() +
                line("The given daily load volume does not belong to an original file !") +
                volumeQuestion() + outputNameQuestion(" 400") +
                line("The new file shall not be one of the profiles to be superponed !") +
                outputNameQuestion(" 400") + passStart() + summary("     4", "400", "sum.txt"));
  EXPECT_EQ(outcome.exitStatus, 0);
  // The typed "sum" gives sum.txt, holding the two sums 15 and 27.
  EXPECT_EQ(folder.read("sum.txt"), profileOf({"    15", "    27"}));
  // A hard link shares its bytes with the input, so writing through it would have changed the
  // input too.
  EXPECT_EQ(folder.read("06DHW001.txt"), kFirst);
  EXPECT_EQ(folder.read("06DHW003.txt"), kLast);
}

// The absolute path needs no extra entry in the folder.
void nothing(const fs::path&) {}

INSTANTIATE_TEST_SUITE_P(
    Links, OutputNameOnOtherPath,
    testing::Values(
        OtherPathCase{"HardLinkToTheLastInput",
                      [](const fs::path& folder) {
                        // copy.txt is a second name for the same file: the two names differ, so
                        // only a check of the file itself can tell that they match.
                        fs::create_hard_link(folder / "06DHW003.txt", folder / "copy.txt");
                      },
                      [](const fs::path&) { return std::string("copy"); }},
        OtherPathCase{"HardLinkToTheFirstInput",
                      [](const fs::path& folder) {
                        fs::create_hard_link(folder / "06DHW001.txt", folder / "copy.txt");
                      },
                      [](const fs::path&) { return std::string("copy"); }},
        OtherPathCase{"SymbolicLinkToTheLastInput",
                      [](const fs::path& folder) {
                        // The link's target is relative and is resolved inside the folder.
                        fs::create_symlink("06DHW003.txt", folder / "alias.txt");
                      },
                      [](const fs::path&) { return std::string("alias"); }},
        OtherPathCase{"AbsolutePathOfTheLastInput", nothing,
                      [](const fs::path& folder) { return (folder / "06DHW003").string(); }},
        OtherPathCase{"DetourThroughAFolder",
                      [](const fs::path& folder) { fs::create_directory(folder / "sub"); },
                      [](const fs::path&) { return std::string("sub/../06DHW003"); }}),
    [](const testing::TestParamInfo<OtherPathCase>& info) { return info.param.name; });

}  // namespace
