// `superpose add` when it cannot do its job: the exit status, one message that names what
// failed, and the folder exactly as it was before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"

namespace {

// One row of the table below: the program's arguments after its name, the exit status it must end
// with, and a text that must appear somewhere in standard error; the label names the generated
// test.
struct FailureCase {
  const char* label;
  std::vector<std::string> arguments;
  int exitStatus;
  const char* message;  // a piece of standard error
};

// Makes gtest print a case by its label; without it a failing case would show as the raw bytes of
// the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.label;
}

// The fixture is instantiated twice below, as Usage and Files, and both run the same test body.
class AddFailure : public ::testing::TestWithParam<FailureCase> {};

// Every case runs against the same four files, so any case may name any of them as an input or as
// a target to be kept.
TEST_P(AddFailure, EndsWithItsStatusAndMessageAndLeavesNothing) {
  const FailureCase& c = GetParam();
  ScratchFolder folder;
  // The cases expect the volume 100 at -t 6 to read this file, just as missing_volume expects 400
  // to look for 06DHW004.txt.
  folder.write("06DHW001.txt", profileOf({"1", "2", "3"}));
  // The file the cases expect for the volume 200 at -t 6.
  folder.write("06DHW002.txt", profileOf({"10", "20", "30"}));
  folder.write("own.txt", profileOf({"4", "5", "6"}));
  folder.write("bad.txt", profileOf({"1", "2"}) + "\r\n  12,5 litres\r\n" + profileOf({"4"}));
  // Taken before the run, so that any file the program leaves behind, an output or anything else,
  // makes the check below fail.
  std::vector<std::string> before = folder.names();
  CommandOutcome outcome = runCommand(folder, c.arguments);
  EXPECT_EQ(outcome.exitStatus, c.exitStatus);
  EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
  // rfind with position 0 matches only at the start, so this checks that standard error begins
  // with the program's name.
  EXPECT_EQ(outcome.errors.rfind("superpose: ", 0), 0u) << outcome.errors;
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(folder.names(), before);
  // These inputs are also targets in the output_is_an_input cases, so their bytes must come out
  // unchanged.
  EXPECT_EQ(folder.read("06DHW001.txt"), profileOf({"1", "2", "3"}));
  EXPECT_EQ(folder.read("own.txt"), profileOf({"4", "5", "6"}));
}

// Every case in this suite expects status 64. The generator turns each label into the test's name,
// so labels must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Usage, AddFailure,
    ::testing::Values(
        FailureCase{"no_input", {"add", "-t", "6"}, 64, "INPUT is required"},
        FailureCase{"no_command", {"frob", "100"}, 64, "frob: no such command"},
        FailureCase{"unknown_option", {"add", "--frob", "own.txt"}, 64, "--frob"},
        FailureCase{"volume_without_step", {"add", "100", "200"}, 64, "needs --step"},
        FailureCase{"step_not_in_name", {"add", "own.txt", "-o", "x.txt"}, 64, "give --step"},
        FailureCase{"step_not_allowed", {"add", "-t", "7", "own.txt", "-o", "x"}, 64, "--step"},
        FailureCase{
            "volume_not_hundreds", {"add", "-t", "6", "150", "-o", "x"}, 64, "150: a daily"},
        FailureCase{"volume_zero", {"add", "-t", "6", "0", "-o", "x"}, 64, "0: a daily"},
        FailureCase{"no_standard_name", {"add", "-t", "6", "100", "own.txt"}, 64, "give --output"},
        FailureCase{"duplicate_needs_name", {"add", "-t", "6", "100", "100"}, 64, "give --output"},
        FailureCase{"output_is_an_input",
                    {"add", "-t", "6", "100", "own.txt", "-o", "own.txt"},
                    64,
                    "would replace one of the inputs"},
        FailureCase{"output_is_an_input_spelled_otherwise",
                    {"add", "-t", "6", "own.txt", "100", "-o", "./06DHW001.txt"},
                    64,
                    "would replace one of the inputs"},
        FailureCase{"standard_output_is_an_input",
                    {"add", "-t", "6", "100", "-o", "06DHW001.txt"},
                    64,
                    "would replace"},
        FailureCase{"shift_count",
                    {"add", "-t", "6", "--shift", "1", "100", "200"},
                    64,
                    "one number of days per input"},
        FailureCase{"shift_not_a_number",
                    {"add", "-t", "6", "--shift", "1,x", "100", "200"},
                    64,
                    "\"x\" is not a whole number"},
        FailureCase{"shift_and_stagger",
                    {"add", "-t", "6", "--shift", "0,1", "--stagger", "1", "100", "200"},
                    64,
                    "exclude each other"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

// Statuses by case: 2 for an input or volume file that cannot be found, 3 for an output folder
// that does not exist, 106 for a record that is not a number, here even under a shift of one day.
INSTANTIATE_TEST_SUITE_P(
    Files, AddFailure,
    ::testing::Values(FailureCase{"missing_path",
                                  {"add", "-t", "6", "100", "nope.txt", "-o", "x.txt"},
                                  2,
                                  "nope.txt: no such file"},
                      FailureCase{"missing_volume",
                                  {"add", "-t", "6", "100", "400"},
                                  2,
                                  "06DHW004.txt: no profile of 400 litres a day"},
                      FailureCase{"missing_folder_of_volumes",
                                  {"add", "-t", "6", "-C", "none", "100", "200"},
                                  2,
                                  "none/06DHW001.txt"},
                      FailureCase{"missing_output_folder",
                                  {"add", "-t", "6", "100", "200", "-o", "no/x.txt"},
                                  3,
                                  "no/x.txt: no such folder"},
                      FailureCase{"bad_record_with_its_line",
                                  {"add", "-t", "6", "100", "bad.txt", "-o", "x.txt"},
                                  106,
                                  "bad.txt:4: \"12,5\" is not a number"},
                      FailureCase{"bad_record_in_the_last_input",
                                  {"add", "-t", "6", "bad.txt", "100", "200", "-o", "x.txt"},
                                  106,
                                  "bad.txt:4: \"12,5\""},
                      FailureCase{
                          "bad_record_met_by_a_shift",
                          {"add", "-t", "6", "--shift", "1,0", "bad.txt", "100", "-o", "x.txt"},
                          106,
                          "bad.txt:4: \"12,5\" is not a number"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

// A sum beyond the real type's range stops with 205 and names the record and its time.
TEST(AddFailureOverflow, SumBeyondTheRangeNamesTheRecord) {
  ScratchFolder folder;
  // Each input holds 1E38 as its second record, so the sum fails on record 2. At 60 minutes a
  // record, record 1 starts at 00:00 and record 2 at 01:00, hence "day 1, 01:00".
  folder.write("a.txt", profileOf({"1", "1E38", "1"}));
  folder.write("b.txt", profileOf({"1", "1E38", "1"}));
  CommandOutcome outcome = runCommand(folder, {"add", "-t", "60", "a.txt", "b.txt", "-o", "s"});
  EXPECT_EQ(outcome.exitStatus, 205);
  EXPECT_NE(outcome.errors.find("record 2 of the sum (day 1, 01:00)"), std::string::npos)
      << outcome.errors;
  // The failure leaves no output file, and the folder still holds only the two inputs.
  EXPECT_FALSE(folder.has("s"));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Inputs of different lengths: the sum is written, and a warning names them.
TEST(AddLengths, DifferentLengthsAreNamedInAWarning) {
  ScratchFolder folder;
  folder.write("long.txt", profileOf({"1", "2", "3", "4"}));
  folder.write("short.txt", profileOf({"1"}));
  folder.write("last.txt", profileOf({"5", "6"}));
  // The sum takes the last input's length of two records: long.txt is cut after two, and short.txt
  // counts as 0 after its one record.
  CommandOutcome outcome =
      runCommand(folder, {"add", "-t", "60", "long.txt", "short.txt", "last.txt", "-o", "sum.txt"});
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_NE(outcome.errors.find("longer, cut: long.txt"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find("shorter, taken as 0 after their end: short.txt"),
            std::string::npos)
      << outcome.errors;
  // Record 1 is 1 + 1 + 5 = 7, and record 2 is 2 + 0 + 6 = 8.
  EXPECT_EQ(folder.read("sum.txt"), profileOf({"    7.0", "    8.0"}));
}

// --help, --version and the help's word on the dialogue.
TEST(AddHelp, HelpAndVersionEndWell) {
  ScratchFolder folder;
  CommandOutcome help = runCommand(folder, {"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.output.find("Without arguments, superpose starts the classic dialogue"),
            std::string::npos);
  CommandOutcome addHelp = runCommand(folder, {"add", "--help"});
  EXPECT_EQ(addHelp.exitStatus, 0);
  EXPECT_NE(addHelp.output.find("--shift"), std::string::npos);
  CommandOutcome version = runCommand(folder, {"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.output.rfind("superpose ", 0), 0u);
  // None of the three runs writes any file into the folder.
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
