// The pass adds whole flows a block at a time, in parts read on two threads, and keeps the
// year's litres in units of their last place; anything else it adds value by value. Either way
// the output and the year's litres must be exactly those of the plain sum: record by record,
// each record's values in input order, every addition rounded.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "failure/run_error.h"
#include "profiles/record_line.h"
#include "superposition/superposition.h"
#include "support/scoped_folder.h"

namespace {

enum class Flows {
  wholeSparse,   // mostly zero records, whole flows below 4096 l/h
  wholeDense,    // mostly non-zero, whole flows up to 999999 l/h
  someTenths,    // whole flows and here and there a tenth: those blocks go value by value
  fewTenths,     // mostly non-zero whole flows below 4096 l/h, and a few tenths in the second
                 // input's first 20000 records
  someNegative,  // whole flows and here and there a negative one
  hugeWhole      // whole flows just below 2^32 l/h: a record's sum over many needs rounding
};

struct SumsCase {
  const char* label;
  int inputs;
  int records;
  Flows flows;
};

void PrintTo(const SumsCase& c, std::ostream* out) {
  *out << c.label;
}

// The records of each input, as values and as the text of their lines.
struct Inputs {
  std::vector<std::vector<double>> values;
  std::vector<std::string> texts;
};

Inputs makeInputs(const SumsCase& c) {
  std::mt19937 random(static_cast<unsigned>(c.inputs * 7919 + c.records));
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> small(1, 4095);
  std::uniform_int_distribution<int> large(1, 999999);
  Inputs inputs;
  for (int input = 0; input < c.inputs; ++input) {
    std::vector<double> values;
    std::string text;
    for (int record = 0; record < c.records; ++record) {
      char line[32];
      double value = 0.0;
      const int roll = percent(random);
      if (c.flows == Flows::hugeWhole) {
        value = 4294967295.0 - 2 * small(random);
        std::snprintf(line, sizeof line, "%.0f\r\n", value);
      } else if (c.flows == Flows::wholeDense || c.flows == Flows::fewTenths ? roll < 25
                                                                             : roll < 85) {
        std::snprintf(line, sizeof line, "     0\r\n");
      } else if ((c.flows == Flows::someTenths && roll == 99 && record % 7 == 0) ||
                 (c.flows == Flows::fewTenths && input == 1 && record < 20000 && roll == 99)) {
        value = small(random) + 0.5;
        std::snprintf(line, sizeof line, "%7.1f\r\n", value);
      } else if (c.flows == Flows::someNegative && roll == 99 && record % 7 == 0) {
        value = -small(random);
        std::snprintf(line, sizeof line, "%6.0f\r\n", value);
      } else {
        value = c.flows == Flows::wholeDense ? large(random) : small(random);
        std::snprintf(line, sizeof line, "%6.0f\r\n", value);
      }
      values.push_back(value);
      text += line;
    }
    inputs.values.push_back(std::move(values));
    inputs.texts.push_back(std::move(text));
  }
  return inputs;
}

class SuperpositionSums : public testing::TestWithParam<SumsCase> {};

TEST_P(SuperpositionSums, AreThoseOfThePlainSum) {
  const SumsCase& c = GetParam();
  const Inputs inputs = makeInputs(c);

  // The plain sum.
  std::string expectedText;
  Real48 expectedLitres;
  for (int record = 0; record < c.records; ++record) {
    Real48 stepSum;
    for (int input = 0; input < c.inputs; ++input) {
      const Real48 value{inputs.values[input][record]};
      const Real48 perMinute = divideReal(value, realFromInteger(60)).value;
      expectedLitres = addReal(perMinute, expectedLitres).value;
      stepSum = addReal(stepSum, value).value;
    }
    char line[kLongestRecordLine];
    expectedText.append(line, writeRecordLineText(stepSum, 1, line));
  }

  ScopedFolder folder;
  Superposition engine(1);
  for (int input = 0; input < c.inputs; ++input) {
    const std::string name = "in" + std::to_string(input) + ".txt";
    ScopedFolder::write(name, inputs.texts[input]);
    engine.openInput(name);
    ASSERT_EQ(pendingFailure(), 0) << name;
  }
  engine.createOutput("sum.txt");
  ASSERT_EQ(pendingFailure(), 0);
  PassObserver observer;
  engine.run(observer);
  EXPECT_EQ(engine.recordCount(), c.records);
  EXPECT_EQ(engine.yearLoadLitres().value, expectedLitres.value);
  EXPECT_TRUE(ScopedFolder::read("sum.txt") == expectedText) << "the output differs";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuperpositionSums,
    testing::Values(SumsCase{"OneInput", 1, 9000, Flows::wholeSparse},
                    SumsCase{"TwoInputs", 2, 9000, Flows::wholeSparse},
                    // From three inputs on, the pass's thread reads a part of every block.
                    SumsCase{"ThreeInputs", 3, 9000, Flows::wholeSparse},
                    SumsCase{"SevenInputsDense", 7, 9000, Flows::wholeDense},
                    SumsCase{"FortyInputs", 40, 7000, Flows::wholeSparse},
                    // Many blocks: most of them add to litres that stay within their binade.
                    SumsCase{"TwoInputsManyBlocks", 2, 200000, Flows::wholeSparse},
                    SumsCase{"FourInputsManyBlocks", 4, 100000, Flows::wholeDense},
                    SumsCase{"SomeTenths", 5, 9000, Flows::someTenths},
                    // Blocks of whole flows and blocks with a tenth, which take the others'
                    // flows value by value.
                    SumsCase{"SomeTenthsManyBlocks", 5, 100000, Flows::someTenths},
                    SumsCase{"FewTenthsManyBlocks", 4, 60000, Flows::fewTenths},
                    SumsCase{"SomeNegative", 5, 9000, Flows::someNegative},
                    // 260 such flows add up to more than 2^40: the sums are rounded.
                    SumsCase{"HugeWholeFlows", 260, 1200, Flows::hugeWhole}),
    [](const testing::TestParamInfo<SumsCase>& info) { return info.param.label; });

}  // namespace
