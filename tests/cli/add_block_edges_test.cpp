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
  const char* named;  // the piece of the message that names the record
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.label;
}

class AddBlockEdges : public testing::TestWithParam<StopCase> {};

TEST_P(AddBlockEdges, StopAtTheFirstFailureOfTheSum) {
  const StopCase& c = GetParam();
  ScratchFolder folder;
  folder.write("first.txt", profileWith(9000, c.first.at, c.first.text));
  folder.write("middle.txt", profileWith(9000, c.middle.at, c.middle.text));
  folder.write("last.txt", profileWith(9000, c.last.at, c.last.text));
  CommandOutcome outcome = runCommand(
      folder, {"add", "-q", "-t", "1", "first.txt", "middle.txt", "last.txt", "-o", "sum.txt"});
  EXPECT_EQ(outcome.exitStatus, c.exitStatus);
  EXPECT_NE(outcome.errors.find(c.named), std::string::npos) << outcome.errors;
  EXPECT_FALSE(folder.has("sum.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AddBlockEdges,
    testing::Values(
        StopCase{
            "EarlierRecordOfALaterInput", {5000, kBad}, {}, {4999, kBad}, 106, "last.txt:5000:"},
        StopCase{"SameRecordTheFirstInputFirst",
                 {4096, kBad},
                 {4096, kBad},
                 {4096, kBad},
                 106,
                 "first.txt:4097:"},
        StopCase{"SameRecordTheMiddleBeforeTheLast",
                 {},
                 {4096, kBad},
                 {4096, kBad},
                 106,
                 "middle.txt:4097:"},
        StopCase{"LastRecordOfABlock", {}, {}, {4095, kBad}, 106, "last.txt:4096:"},
        StopCase{"FirstRecordOfABlock", {4097, kBad}, {}, {}, 106, "first.txt:4098:"},
        StopCase{"LastInputBeforeFirst", {4096, kBad}, {}, {4095, kBad}, 106, "last.txt:4096:"},
        StopCase{"SecondBlock", {8191, kBad}, {}, {8192, kBad}, 106, "first.txt:8192:"},
        // The sum of a record overflows only once its inputs are read up to the later one.
        StopCase{"BadRecordBeforeAnOverflowOfItsRecord",
                 {4096, kBad},
                 {4096, kHuge},
                 {4096, kHuge},
                 106,
                 "first.txt:4097:"},
        StopCase{"OverflowBeforeABadRecordOfTheNextRecord",
                 {4097, kBad},
                 {4096, kHuge},
                 {4096, kHuge},
                 205,
                 "record 4097 of the sum"}),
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
    testing::Values(LengthCase{"ShorterByOneAtABlockEdge", 4096, 4097, "shorter"},
                    LengthCase{"ShorterEndingABlock", 4095, 4096, "shorter"},
                    LengthCase{"LongerByOne", 4097, 4096, "longer, cut: first.txt"},
                    LengthCase{"TwoWholeBlocks", 8192, 8192, ""}, LengthCase{"OneRecord", 1, 1, ""},
                    LengthCase{"LongerThanOneRecord", 5000, 1, "longer, cut: first.txt"}),
    [](const testing::TestParamInfo<LengthCase>& info) { return info.param.label; });

}  // namespace
