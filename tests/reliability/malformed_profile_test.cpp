// Profiles with malformed or extreme contents, each with its exact outcome: the records of the
// new profile, a stop with code 106 (not a number), or a stop with code 205 (a sum beyond the
// largest real). Runs at time scale 60, so every record shows one decimal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

using namespace transcript;

struct MalformedCase {
  std::string name;
  std::string last;                  // the last input: it decides the number of records
  std::vector<std::string> records;  // the new profile's records; none: no file is left
  int expectedStatus = 0;
  std::string first;  // the first input (empty: adds 0 to every record)
};

std::string zeros(std::size_t count) {
  return std::string(count, '0');
}

// 1 followed by `count` zeros and one decimal: how a whole power of ten is written.
std::string powerOfTen(std::size_t count) {
  return "1" + zeros(count) + ".0";
}

// A case whose run ends normally with these records.
MalformedCase gives(std::string name, std::string last, std::vector<std::string> records,
                    std::string first = "") {
  return {std::move(name), std::move(last), std::move(records), 0, std::move(first)};
}

// A case whose run stops with the code and leaves no new profile.
MalformedCase stops(std::string name, std::string last, int code, std::string first = "") {
  return {std::move(name), std::move(last), {}, code, std::move(first)};
}

std::vector<MalformedCase> malformedCases() {
  return {
      stops("DecimalComma", "12,5\r\n", 106),
      stops("LettersAfterDigits", "12abc\r\n", 106),
      gives("WordsAfterABlankAreDropped", "  12.5 litres per hour\r\n", {"   12.5"}),
      stops("ByteOrderMark",
            "\xEF\xBB\xBF"
            "12\r\n",
            106),
      gives("NulSeparatesLikeABlank",
            std::string("\0"
                        "12\0"
                        "34\r\n",
                        8),
            {"   12.0"}),
      stops("ByteAbove127InTheNumber", "12\xB0\r\n", 106),
      gives("ByteAbove127AfterABlank", "12 \xB0\r\n", {"   12.0"}),
      stops("HexIsNoReal", "$10\r\n", 106),
      gives("TokenOf64Characters", zeros(60) + "12.5\r\n", {"   12.5"}),
      // The 65th character is not part of the number: it goes with the rest of the line.
      gives("TokenOf65CharactersLosesItsLast", zeros(61) + "12.5\r\n", {"   12.0"}),
      gives("TokenOf65CharactersEndingInALetter", zeros(60) + "12.5x\r\n", {"   12.5"}),
      gives("ExponentPlus63InRange", "0." + zeros(26) + "1E63\r\n", {powerOfTen(36)}),
      stops("ExponentPlus63OutOfRange", "1E63\r\n", 106),
      gives("ExponentMinus63Underflows", "1E-63\r\n", {"    0.0"}),
      stops("ExponentPlus64", "0E64\r\n", 106),
      stops("ExponentMinus64", "1E-64\r\n", 106),
      gives("LargestDecimalThatFits", "1.7E38\r\n", {"17" + zeros(37) + ".0"}),
      stops("JustBeyondTheLargest", "1.71E38\r\n", 106),
      stops("SumBeyondTheLargest", "1E38\r\n", 205, "1E38\r\n"),
      stops("NegativeSumBeyondTheLargest", "-1E38\r\n", 205, "-0.8E38\r\n"),
      gives("LargeValuesThatCancel", "-1.7E38\r\n", {"    0.0"}, "1.7E38\r\n"),
      // Each record fits, but the year's litres times 60 do not: the new profile is complete.
      {"YearTotalBeyondTheLargest",
       "1.5E38\r\n1.5E38\r\n",
       {"15" + zeros(37) + ".0", "15" + zeros(37) + ".0"},
       205,
       ""},
      gives("EmptyLastInput", "", {"    7.0"}, "7\r\n"),
      gives("CtrlZInTheMiddle",
            "5\r\n\x1a"
            "7\r\n",
            {"    5.0"}),
      gives("CtrlZRightBehindANumber",
            "12\x1a"
            "5\r\n",
            {"   12.0"}),
      // In the first input, which does not end the pass: nothing behind the Ctrl-Z is added.
      gives("CtrlZRightBehindANumberOfTheFirstInput", "1\r\n2\r\n3\r\n",
            {"   13.0", "    2.0", "    3.0"},
            "12\x1a"
            "5\r\n  7.5\r\n"),
      gives("CtrlZInTheFirstInputBeforeBlanks", "1\r\n2\r\n3\r\n",
            {"    1.0", "    2.0", "    3.0"},
            "\x1a"
            "    7.0\r\n    0.0\r\n"),
      gives("LoneLineFeedsEndLines", "1\n2\n", {"    1.0", "    2.0"}),
      gives("LoneCarriageReturnsEndLines", "1\r2\r", {"    1.0", "    2.0"}),
  };
}

// Names the case in a failure message; the profiles themselves can be long.
void PrintTo(const MalformedCase& testCase, std::ostream* out) {
  *out << testCase.name << " (expected status " << testCase.expectedStatus << ')';
}

class MalformedProfile : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedProfile, GivesItsExactOutcome) {
  const MalformedCase& testCase = GetParam();
  ScratchFolder folder;
  folder.write("60DHW001.txt", testCase.first);
  folder.write("60DHW002.txt", testCase.last);
  ProcessOutcome outcome = runSuperpose(folder, "60\n100\n200\n\n\n");

  EXPECT_EQ(outcome.exitStatus, testCase.expectedStatus);
  std::string report = stopReport(testCase.expectedStatus);
  std::string console = maskStopLocation(outcome.output);
  if (testCase.expectedStatus == 0) {
    EXPECT_EQ(console.find("Runtime error"), std::string::npos) << console;
  } else {
    ASSERT_GE(console.size(), report.size());
    EXPECT_EQ(console.substr(console.size() - report.size()), report);
  }
  if (testCase.records.empty()) {
    EXPECT_FALSE(folder.has("60DHW003.txt"));
  } else {
    EXPECT_EQ(folder.read("60DHW003.txt"), profileOf(testCase.records));
  }
  EXPECT_EQ(folder.read("60DHW001.txt"), testCase.first);
  EXPECT_EQ(folder.read("60DHW002.txt"), testCase.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedProfile, testing::ValuesIn(malformedCases()),
                         [](const testing::TestParamInfo<MalformedCase>& info) {
                           return info.param.name;
                         });

}  // namespace
