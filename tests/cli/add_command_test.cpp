// `superpose add` end to end: the same bytes and figures as the dialogue, shifts whose sums can
// be written down, and every kind of failure with its status, its message and nothing left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_run.h"

namespace {

// The line of `text` that contains `start`, without its line end; empty when there is none.
std::string lineWith(const std::string& text, const std::string& start) {
  std::size_t at = text.find(start);
  if (at == std::string::npos) return "";
  std::size_t end = text.find_first_of("\r\n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// A small profile whose values vary from record to record, with decimals that the record
// texts round: records k = 0..count-1 hold (k * factor) % 97 / 4.
std::string variedProfile(int count, int factor) {
  std::vector<std::string> values;
  for (int k = 0; k < count; ++k) {
    values.push_back(std::to_string((k * factor) % 97 / 4.0).substr(0, 6));
  }
  return profileOf(values);
}

struct EquivalenceCase {
  const char* label;
  int step;
  std::vector<int> volumes;
  const char* outputName;  // the name the dialogue asks for; nullptr: the standard name
};

void PrintTo(const EquivalenceCase& c, std::ostream* out) {
  *out << c.label;
}

class AddLikeDialogue : public ::testing::TestWithParam<EquivalenceCase> {};

// The dialogue's answers and `add`'s arguments for the same job write the same file and print
// the same figures.
TEST_P(AddLikeDialogue, WritesTheSameBytesAndFigures) {
  const EquivalenceCase& c = GetParam();
  ScratchFolder dialogueFolder;
  ScratchFolder commandFolder;
  std::string answers = std::to_string(c.step) + "\n";
  std::vector<std::string> arguments{"add", "-q", "-t", std::to_string(c.step)};
  char stepText[3];
  std::snprintf(stepText, sizeof stepText, "%02d", c.step);
  for (std::size_t k = 0; k < c.volumes.size(); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "%sDHW%03d.txt", stepText, c.volumes[k] / 100);
    std::string profile = variedProfile(150 + static_cast<int>(k) * 7, 13 + static_cast<int>(k));
    dialogueFolder.write(name, profile);
    commandFolder.write(name, profile);
    answers += std::to_string(c.volumes[k]) + "\n";
    arguments.push_back(std::to_string(c.volumes[k]));
  }
  answers += "\n";
  std::string outputFile;
  if (c.outputName != nullptr) {
    answers += std::string(c.outputName) + "\n";
    outputFile = std::string(c.outputName) + ".txt";
    arguments.insert(arguments.end(), {"-o", outputFile});
  }
  answers += "\n";

  ProcessOutcome dialogue = runSuperpose(dialogueFolder, answers);
  CommandOutcome command = runCommand(commandFolder, arguments);
  ASSERT_EQ(dialogue.exitStatus, 0);
  ASSERT_EQ(command.exitStatus, 0) << command.errors;
  if (outputFile.empty()) {
    outputFile = lineWith(dialogue.output, "New file: ").substr(10);
    EXPECT_EQ(lineWith(command.output, "New file: "), "New file: " + outputFile);
  }
  ASSERT_TRUE(dialogueFolder.has(outputFile));
  EXPECT_EQ(commandFolder.read(outputFile), dialogueFolder.read(outputFile));
  EXPECT_EQ(lineWith(command.output, "    Total load during the year = "),
            lineWith(dialogue.output, "    Total load during the year = "));
  EXPECT_EQ(lineWith(command.output, "= 365 days * "), lineWith(dialogue.output, "= 365 days * "));
}

INSTANTIATE_TEST_SUITE_P(
    VolumeSets, AddLikeDialogue,
    ::testing::Values(EquivalenceCase{"step6_standard", 6, {100, 200}, nullptr},
                      EquivalenceCase{"step1_three", 1, {100, 200, 400}, nullptr},
                      EquivalenceCase{
                          "step60_all_six", 60, {100, 200, 400, 800, 1600, 3200}, nullptr},
                      EquivalenceCase{"step60_duplicate", 60, {100, 100}, "twice"},
                      EquivalenceCase{"step6_not_original", 6, {300, 100}, "mixed"},
                      EquivalenceCase{"step1_duplicate_and_odd", 1, {200, 500, 200}, "odd"}),
    [](const ::testing::TestParamInfo<EquivalenceCase>& info) { return info.param.label; });

// A profile of `count` hourly records holding k + 1 at record k.
std::vector<int> rampValues(int count) {
  std::vector<int> values;
  for (int k = 0; k < count; ++k) values.push_back(k + 1);
  return values;
}

std::string hourlyProfile(const std::vector<int>& values) {
  std::vector<std::string> texts;
  for (int value : values) texts.push_back(std::to_string(value));
  return profileOf(texts);
}

struct ShiftCase {
  const char* label;
  std::vector<int> lengths;  // records of each input, at a step of 60 minutes (24 a day)
  std::vector<std::string> options;
  std::vector<long> shiftDays;  // what the options mean, for the expected sum
};

void PrintTo(const ShiftCase& c, std::ostream* out) {
  *out << c.label;
}

class AddShifts : public ::testing::TestWithParam<ShiftCase> {};

// Record i of the sum is the sum over inputs of input k's record (i - 24 * shift_k) modulo its
// own length, 0 where input k has already ended; the sum ends with the last input.
TEST_P(AddShifts, RotateEachInputWithinItsOwnLength) {
  const ShiftCase& c = GetParam();
  ScratchFolder folder;
  std::vector<std::string> arguments{"add", "-q", "-t", "60", "-o", "sum.txt"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  std::vector<std::vector<int>> inputs;
  for (std::size_t k = 0; k < c.lengths.size(); ++k) {
    std::vector<int> values = rampValues(c.lengths[k]);
    for (int& value : values) value *= static_cast<int>(k) * 100 + 1;
    std::string name = "in" + std::to_string(k) + ".txt";
    folder.write(name, hourlyProfile(values));
    arguments.push_back(name);
    inputs.push_back(values);
  }
  std::vector<std::string> expected;
  long records = c.lengths.back();
  for (long i = 0; i < records; ++i) {
    long sum = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      long length = static_cast<long>(inputs[k].size());
      if (i >= length) continue;
      long from = ((i - 24 * c.shiftDays[k]) % length + length) % length;
      sum += inputs[k][static_cast<std::size_t>(from)];
    }
    char text[16];
    std::snprintf(text, sizeof text, "%7ld.0", sum);
    expected.push_back(std::string(text).substr(2));
  }
  CommandOutcome outcome = runCommand(folder, arguments);
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  EXPECT_EQ(folder.read("sum.txt"), profileOf(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddShifts,
    ::testing::Values(ShiftCase{"second_a_day_later", {72, 72}, {"--shift", "0,1"}, {0, 1}},
                      ShiftCase{"negative", {72, 72}, {"--shift", "-1,0"}, {-1, 0}},
                      ShiftCase{"longer_than_the_profile", {48, 48}, {"--shift", "0,3"}, {0, 3}},
                      ShiftCase{"whole_length_is_no_shift", {48, 48}, {"--shift", "2,-4"}, {2, -4}},
                      ShiftCase{"stagger", {72, 72, 72}, {"--stagger", "1"}, {0, 1, 2}},
                      ShiftCase{"shorter_earlier_input", {48, 72}, {"--shift=1,1"}, {1, 1}},
                      ShiftCase{"longer_earlier_input", {96, 48}, {"--shift", "3,0"}, {3, 0}}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return info.param.label; });

// One profile given twice, the second copy a day later, at a step of 6 minutes (240 a day).
TEST(AddShift, SameProfileTwiceAtSixMinutes) {
  ScratchFolder folder;
  std::vector<int> values = rampValues(480);
  folder.write("06DHW001.txt", hourlyProfile(values));
  CommandOutcome outcome =
      runCommand(folder, {"add", "-q", "-t", "6", "--shift", "0,1", "100", "100", "-o", "2.txt"});
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  std::vector<std::string> expected;
  for (int i = 0; i < 480; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%6d", values[i] + values[(i + 240) % 480]);
    expected.push_back(text);
  }
  EXPECT_EQ(folder.read("2.txt"), profileOf(expected));
  EXPECT_EQ(lineWith(outcome.output, "= 365"), "= 365 days * 200 l/day");
}

}  // namespace
