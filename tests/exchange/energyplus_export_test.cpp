// The EnergyPlus schedule file: one header line, fractions of the peak whose largest is exactly
// 1, the fields printed for the user, and the profiles it refuses.
#include "exchange/energyplus_export.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

#include "exchange/export_run.h"
#include "numbers/number_parse.h"
#include "version.h"

namespace {

ExportOptions energyPlusOptions(std::int32_t step) {
  return optionsFor(ExportFormat::energyplus, step, {"06DHW001.txt", "06DHW002.txt"});
}

TEST(EnergyPlusExport, OneHeaderLineThenFractionsOfThePeak) {
  // The peak is 240, so 60 → 0.25, 120 → 0.5 and 80 → 1/3, printed in full.
  ExportRun run = runExport(energyPlusOptions(6), reals({0, 60, 240, 120, 80}));
  EXPECT_EQ(linesOf(run.text, "\n"),
            (std::vector<std::string>{
                "superpose " + std::string(kProgramVersion) +
                    " from 06DHW001.txt + 06DHW002.txt: flow as a fraction of the peak flow 240 "
                    "l/h; 6-min steps",
                "0",
                "0.25",
                "1",
                "0.5",
                "0.3333333333333333",
            }));
  EXPECT_TRUE(run.finished);
}

// 36 l/h is 0.01 kg/s. That record is the peak, so its fraction is 1.
TEST(EnergyPlusExport, ThePeakInTheHeaderTakesTheUnit) {
  ExportOptions options = energyPlusOptions(60);
  options.unit = FlowUnit::kilogramsPerSecond;
  options.crlf = true;
  std::vector<std::string> lines = linesOf(runExport(options, reals({0, 36})).text, "\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("peak flow 0.01 kg/s (water taken as 1 kg per litre); 60-min steps"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[2], "1");
}

// Flows as profiles write them, with one decimal: every fraction lies in [0, 1] and the peak's
// rows are exactly 1.
TEST(EnergyPlusExport, TheLargestFractionIsExactlyOne) {
  // The fixed seed makes every run draw the same flows. Each flow is a whole number from 0 to 9999
  // with the decimal digit i % 10, from 0.0 to 9999.9.
  std::mt19937 random(8760);
  std::uniform_int_distribution<int> tenths(0, 99999);
  for (int round = 0; round < 50; ++round) {
    std::vector<Real48> flows;
    for (int i = 0; i < 200; ++i) {
      std::string text = std::to_string(tenths(random) / 10) + "." + std::to_string(i % 10);
      flows.push_back(parseReal(text).value);
    }
    ProfileSurvey survey = surveyOf(flows);
    std::vector<std::string> lines = linesOf(runExport(energyPlusOptions(60), flows).text, "\n");
    ASSERT_EQ(lines.size(), flows.size() + 1);
    double largest = -1;
    for (std::size_t i = 0; i < flows.size(); ++i) {
      const std::string& line = lines[i + 1];
      double fraction = -1;
      // A line that does not parse leaves fraction at -1, which fails the next assertion.
      std::from_chars(line.data(), line.data() + line.size(), fraction);
      ASSERT_GE(fraction, 0.0) << line;
      ASSERT_LE(fraction, 1.0) << line;
      // Every record equal to the peak must print exactly "1", duplicates included.
      if (flows[i].value == survey.peak.value) {
        EXPECT_EQ(line, "1");
      }
      largest = std::max(largest, fraction);
    }
    EXPECT_EQ(largest, 1.0);
  }
}

TEST(EnergyPlusExport, FieldsForTheUser) {
  // 87600 records of 6 minutes make 525600 minutes, or 8760 hours. The peak of 240 l/h is 240 /
  // 3600 / 1000 m3/s.
  std::vector<Real48> year(87600, Real48{0});
  year[5] = Real48{240};
  EXPECT_EQ(energyPlusFields(energyPlusOptions(6), surveyOf(year)),
            (std::vector<std::string>{
                "Schedule:File",
                "  Column Number: 1",
                "  Rows to Skip at Top: 1",
                "  Number of Hours of Data: 8760",
                "  Minutes per Item: 6",
                "WaterUse:Equipment",
                "  Peak Flow Rate: 6.666666666666667e-05 m3/s",
            }));
}

// The options are checked first; the profile is surveyed only when the options pass. Steps of 1,
// 15 and 60 divide an hour, while 120 and 1440 do not. An empty profile and an all-zero profile
// both count as having no draw.
TEST(EnergyPlusExport, RefusedProfiles) {
  const struct {
    std::int32_t step;
    std::vector<Real48> flows;
    const char* problem;  // a part of the message; null when accepted
  } cases[] = {
      {1, reals({0, 5}), nullptr},
      {15, reals({0, 5}), nullptr},
      {60, reals({0, 5}), nullptr},
      {120, reals({0, 5}), "a step that divides an hour (such as 1, 6 or 60 minutes), not 120"},
      {1440, reals({0, 5}), "not 1440 minutes"},
      {6, reals({0, 0, 0}), "no draw"},
      {6, {}, "no draw"},
      {6, reals({4, -3, 5}), "negative flow (-3 l/h)"},
  };
  for (const auto& c : cases) {
    ExportOptions options = energyPlusOptions(c.step);
    std::string problem = exportOptionsProblem(options);
    if (problem.empty()) problem = exportProfileProblem(options, surveyOf(c.flows));
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, "") << c.step;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

// A survey whose peak (4 against 2) or record count (3 against 2) differs from the records makes
// finish report false.
TEST(EnergyPlusExport, RecordsOtherThanSurveyedAreReported) {
  ExportOptions options = energyPlusOptions(6);
  EXPECT_FALSE(runExport(options, reals({1, 2}), surveyOf(reals({1, 4}))).finished);
  EXPECT_FALSE(runExport(options, reals({1, 2}), surveyOf(reals({1, 2, 2}))).finished);
}

}  // namespace
