// `superpose stats` when it cannot do its job: the status, one message that names what failed,
// nothing on standard output and the folder exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"

namespace {

// One refused run of `stats`: the label doubles as the test's name, the arguments are the command
// line after the program, and the message need only appear somewhere in standard error, not be all
// of it.
struct FailureCase {
  const char* label;
  std::vector<std::string> arguments;
  // Every usage case expects 64; the file cases expect 2, 3 or 106 depending on what failed.
  int exitStatus;
  const char* message;  // a piece of standard error
};

// Lets GoogleTest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.label;
}

class StatsFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StatsFailure, EndsWithItsStatusAndMessageAndWritesNothing) {
  const FailureCase& c = GetParam();
  ScratchFolder folder;
  // The 400 case looks up 06DHW004.txt, so a 100 l/day argument finds this file and the cases that
  // get past the argument checks have a profile to read.
  folder.write("06DHW001.txt", profileOf({"1", "2", "3"}));
  folder.write("own.txt", profileOf({"4", "5", "6"}));
  folder.write("bad.txt", profileOf({"1", "2"}) + "\r\n  12,5 litres\r\n" + profileOf({"4"}));
  // Taken before the run so that any file the run creates or removes, such as pic.svg, fails the
  // comparison below.
  const std::vector<std::string> before = folder.names();
  CommandOutcome outcome = runCommand(folder, c.arguments);
  EXPECT_EQ(outcome.exitStatus, c.exitStatus);
  EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
  // rfind with position 0 can only match at the start, so this checks that the errors begin with
  // the program's prefix.
  EXPECT_EQ(outcome.errors.rfind("superpose: ", 0), 0u) << outcome.errors;
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(folder.names(), before);
  // own.txt is also named as the picture in one case; its content must survive that refusal.
  EXPECT_EQ(folder.read("own.txt"), profileOf({"4", "5", "6"}));
}

// Test names come from the labels, so each label must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Usage, StatsFailure,
    ::testing::Values(
        FailureCase{"no_input", {"stats", "-t", "6"}, 64, "INPUT is required"},
        FailureCase{"volume_without_step", {"stats", "100"}, 64, "needs --step"},
        FailureCase{"volume_not_hundreds", {"stats", "-t", "6", "150"}, 64, "150: a daily"},
        FailureCase{"window_not_a_multiple",
                    {"stats", "-t", "6", "--window", "10", "100"},
                    64,
                    "--window 10: a window is a positive multiple of the step (6 minutes)"},
        FailureCase{"window_zero", {"stats", "-t", "6", "--window", "0", "100"}, 64, "--window 0"},
        FailureCase{
            "window_not_a_number", {"stats", "-t", "6", "--window", "x", "100"}, 64, "--window"},
        FailureCase{"hot_below_cold",
                    {"stats", "-t", "6", "--cold", "60", "--hot", "10", "100"},
                    64,
                    "--hot must be above --cold"},
        FailureCase{
            "cold_not_a_number", {"stats", "-t", "6", "--cold", "warm", "100"}, 64, "--cold"},
        FailureCase{"shift_count",
                    {"stats", "-t", "6", "--shift", "1", "100", "own.txt"},
                    64,
                    "one number of days per input"},
        FailureCase{"picture_is_an_input",
                    {"stats", "-t", "6", "100", "own.txt", "--svg", "own.txt"},
                    64,
                    "own.txt: the picture would replace one of the inputs"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

// Failures met once the arguments are accepted: a missing input, a volume with no profile, a
// malformed record, and a picture in a folder that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Files, StatsFailure,
    ::testing::Values(FailureCase{"missing_path",
                                  {"stats", "-t", "6", "100", "nope.txt"},
                                  2,
                                  "nope.txt: no such file"},
                      FailureCase{"missing_volume",
                                  {"stats", "-t", "6", "100", "400"},
                                  2,
                                  "06DHW004.txt: no profile of 400 litres a day"},
                      FailureCase{"bad_record_with_its_line",
                                  {"stats", "-t", "6", "100", "bad.txt", "--svg", "pic.svg"},
                                  106,
                                  "bad.txt:4: \"12,5\" is not a number"},
                      // Read on both threads: the later inputs on the pass's own.
                      FailureCase{"bad_record_among_many",
                                  {"stats", "-t", "6", "100", "own.txt", "100", "own.txt",
                                   "own.txt", "100", "bad.txt", "bad.txt"},
                                  106,
                                  "bad.txt:4: \"12,5\" is not a number"},
                      FailureCase{"picture_folder_missing",
                                  {"stats", "-t", "6", "100", "--svg", "no/pic.svg"},
                                  3,
                                  "no/pic.svg: no such folder"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

}  // namespace
