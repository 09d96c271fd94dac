// `superpose add` reads its inputs some thousand records at a time: what it reports must not
// depend on where those blocks begin and end. The first failure in the order of the sum (by
// record, then by input) is the one reported, and inputs of any length end the sum, or are
// cut or counted as 0, exactly at their last record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"

namespace {

constexpr int kNone = -1;
// An edge between two blocks of the pass: it takes a few inputs of this length 2048 records a
// block, on one thread or two, and this record ends the fourth.
constexpr int kBlock = 8192;

// How a message names line `line` of file `name`.
std::string at(const char* name, int line) {
  std::string named = name;
  named += ':';
  named += std::to_string(line);
  named += ':';
  return named;
}

// `count` records of varied flows, with `special` at record `at`.
std::string profileWith(int count, int at, const char* special = "") {
  std::vector<std::string> records;
  for (int k = 0; k < count; ++k) {
    records.push_back(k == at ? special : k % 5 == 0 ? "   " + std::to_string(k % 97) : "     0");
  }
  return profileOf(records);
}

constexpr const char* kBad = "  12,5 litres";  // not a number
constexpr const char* kHuge = "1.5e38";        // two of them overflow the sum

struct SpecialRecord {
  int at = kNone;
  const char* text = "";
};

struct StopCase {
  const char* label;
  SpecialRecord first, middle, last;
  int exitStatus;
  std::string named;  // the piece of the message that names the record
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.label;
}

class AddBlockEdges : public testing::TestWithParam<StopCase> {};

TEST_P(AddBlockEdges, StopAtTheFirstFailureOfTheSum) {
  const StopCase& c = GetParam();
  ScratchFolder folder;
  folder.write("first.txt", profileWith(2 * kBlock + 800, c.first.at, c.first.text));
  folder.write("middle.txt", profileWith(2 * kBlock + 800, c.middle.at, c.middle.text));
  folder.write("last.txt", profileWith(2 * kBlock + 800, c.last.at, c.last.text));
  CommandOutcome outcome = runCommand(
      folder, {"add", "-q", "-t", "1", "first.txt", "middle.txt", "last.txt", "-o", "sum.txt"});
  EXPECT_EQ(outcome.exitStatus, c.exitStatus);
  EXPECT_NE(outcome.errors.find(c.named), std::string::npos) << outcome.errors;
  EXPECT_FALSE(folder.has("sum.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AddBlockEdges,
    testing::Values(
        StopCase{"EarlierRecordOfALaterInput",
                 {5000, kBad},
                 {},
                 {4999, kBad},
                 106,
                 at("last.txt", 5000)},
        StopCase{"SameRecordTheFirstInputFirst",
                 {kBlock, kBad},
                 {kBlock, kBad},
                 {kBlock, kBad},
                 106,
                 at("first.txt", kBlock + 1)},
        StopCase{"SameRecordTheMiddleBeforeTheLast",
                 {},
                 {kBlock, kBad},
                 {kBlock, kBad},
                 106,
                 at("middle.txt", kBlock + 1)},
        StopCase{"LastRecordOfABlock", {}, {}, {kBlock - 1, kBad}, 106, at("last.txt", kBlock)},
        StopCase{
            "FirstRecordOfABlock", {kBlock + 1, kBad}, {}, {}, 106, at("first.txt", kBlock + 2)},
        StopCase{"LastInputBeforeFirst",
                 {kBlock, kBad},
                 {},
                 {kBlock - 1, kBad},
                 106,
                 at("last.txt", kBlock)},
        StopCase{"SecondBlock",
                 {2 * kBlock - 1, kBad},
                 {},
                 {2 * kBlock, kBad},
                 106,
                 at("first.txt", 2 * kBlock)},
        // The sum of a record overflows only once its inputs are read up to the later one.
        StopCase{"BadRecordBeforeAnOverflowOfItsRecord",
                 {kBlock, kBad},
                 {kBlock, kHuge},
                 {kBlock, kHuge},
                 106,
                 at("first.txt", kBlock + 1)},
        StopCase{"OverflowBeforeABadRecordOfTheNextRecord",
                 {kBlock + 1, kBad},
                 {kBlock, kHuge},
                 {kBlock, kHuge},
                 205,
                 "record " + std::to_string(kBlock + 1) + " of the sum"}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.label; });

struct LengthCase {
  const char* label;
  int firstLength;
  int lastLength;
  const char* warning;  // a piece of standard error; empty: none
};

void PrintTo(const LengthCase& c, std::ostream* out) {
  *out << c.label;
}

class AddLengthsAtBlockEdges : public testing::TestWithParam<LengthCase> {};

TEST_P(AddLengthsAtBlockEdges, EndWithTheLastInput) {
  const LengthCase& c = GetParam();
  ScratchFolder folder;
  folder.write("first.txt", profileWith(c.firstLength, kNone));
  folder.write("last.txt", profileWith(c.lastLength, kNone));
  CommandOutcome outcome =
      runCommand(folder, {"add", "-q", "-t", "1", "first.txt", "last.txt", "-o", "sum.txt"});
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  std::string sum = folder.read("sum.txt");
  std::string expected;
  for (int k = 0; k < c.lastLength; ++k) {
    bool drawn = k % 5 == 0 && k % 97 != 0;
    int value = (drawn ? k % 97 : 0) * (k < c.firstLength ? 2 : 1);
    std::string text = std::to_string(value);
    expected += std::string(6 - text.size(), ' ') + text + "\r\n";
  }
  EXPECT_EQ(sum, expected);
  if (*c.warning == '\0') {
    EXPECT_EQ(outcome.errors, "");
  } else {
    EXPECT_NE(outcome.errors.find(c.warning), std::string::npos) << outcome.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, AddLengthsAtBlockEdges,
    testing::Values(LengthCase{"ShorterByOneAtABlockEdge", kBlock, kBlock + 1, "shorter"},
                    LengthCase{"ShorterEndingABlock", kBlock - 1, kBlock, "shorter"},
                    LengthCase{"LongerByOne", kBlock + 1, kBlock, "longer, cut: first.txt"},
                    LengthCase{"TwoWholeBlocks", 2 * kBlock, 2 * kBlock, ""},
                    LengthCase{"OneRecord", 1, 1, ""},
                    LengthCase{"LongerThanOneRecord", kBlock + 900, 1, "longer, cut: first.txt"}),
    [](const testing::TestParamInfo<LengthCase>& info) { return info.param.label; });

}  // namespace
