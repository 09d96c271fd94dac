// `superpose stats` end to end: the sum's figures are those of the profile `add` writes, the
// table and JSON show every input, and the picture is written whole beside its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_run.h"
#include "support/xml_tree.h"

namespace {

using Json = nlohmann::json;

// Records k = 0..count-1 hold (k * factor) % 97 / 4 x scale now and then, 0 otherwise:
// quarters, whose sums the record texts round.
std::string quarterProfile(int count, int factor, double scale = 1.0) {
  std::vector<std::string> values;
  for (int k = 0; k < count; ++k) {
    const int value = (k * factor) % 97;
    char text[32] = "0";
    if (value % 3 == 0) std::snprintf(text, sizeof text, "%.2f", value / 4.0 * scale);
    values.push_back(text);
  }
  return profileOf(values);
}

Json statsJson(const ScratchFolder& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"stats", "--json", "-q"});
  CommandOutcome outcome = runCommand(folder, arguments);
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
  return Json::parse(outcome.output, nullptr, false);
}

// The words of the first line that starts with `start`.
std::vector<std::string> wordsOfLine(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) continue;
    std::istringstream words(line);
    std::vector<std::string> found;
    for (std::string word; words >> word;) found.push_back(word);
    return found;
  }
  return {};
}

Json withoutName(Json profile) {
  profile.erase("name");
  return profile;
}

struct AgreementCase {
  const char* label;
  int step;
  std::vector<int> lengths;  // records of each input
  std::vector<std::string> inputOptions;
  std::vector<std::string> statsOptions;
  double scale = 1.0;  // of the flows
};

void PrintTo(const AgreementCase& c, std::ostream* out) {
  *out << c.label;
}

class StatsOfTheSum : public ::testing::TestWithParam<AgreementCase> {};

// `stats A B` reports for the sum exactly what `stats` reports for the file `add A B` writes.
TEST_P(StatsOfTheSum, EqualsStatsOfTheAddedFile) {
  const AgreementCase& c = GetParam();
  ScratchFolder folder;
  std::vector<std::string> arguments{"-t", std::to_string(c.step)};
  arguments.insert(arguments.end(), c.inputOptions.begin(), c.inputOptions.end());
  for (std::size_t k = 0; k < c.lengths.size(); ++k) {
    const std::string name = "in" + std::to_string(k) + ".txt";
    folder.write(name, quarterProfile(c.lengths[k], 13 + 4 * static_cast<int>(k), c.scale));
    arguments.push_back(name);
  }
  const std::vector<std::string> before = folder.names();
  std::vector<std::string> statsArguments = arguments;
  statsArguments.insert(statsArguments.end(), c.statsOptions.begin(), c.statsOptions.end());
  const Json stats = statsJson(folder, statsArguments);
  EXPECT_EQ(folder.names(), before);  // stats writes no profile
  std::vector<std::string> add = arguments;
  add.insert(add.begin(), {"add", "-q"});
  add.insert(add.end(), {"-o", "sum.txt"});
  ASSERT_EQ(runCommand(folder, add).exitStatus, 0);
  std::vector<std::string> fileArguments = {"-t", std::to_string(c.step), "sum.txt"};
  fileArguments.insert(fileArguments.end(), c.statsOptions.begin(), c.statsOptions.end());
  const Json file = statsJson(folder, fileArguments);

  ASSERT_EQ(stats["inputs"].size(), c.lengths.size());
  ASSERT_TRUE(stats["sum"].is_object());
  EXPECT_EQ(withoutName(stats["sum"]), withoutName(file["inputs"][0]));
  EXPECT_EQ(stats["sum"]["name"], "sum");
  EXPECT_TRUE(file["sum"].is_null());
  // Each input's figures, read on either thread, are those of the input alone (where the pass
  // takes it whole and unshifted).
  const bool equalLengths = std::equal(c.lengths.begin() + 1, c.lengths.end(), c.lengths.begin());
  if (c.inputOptions.empty() && equalLengths) {
    for (std::size_t k = 0; k < c.lengths.size(); ++k) {
      std::vector<std::string> alone = {"-t", std::to_string(c.step),
                                        "in" + std::to_string(k) + ".txt"};
      alone.insert(alone.end(), c.statsOptions.begin(), c.statsOptions.end());
      EXPECT_EQ(stats["inputs"][k], statsJson(folder, alone)["inputs"][0]) << "input " << k;
    }
  }
  double peaks = 0.0;
  for (const Json& input : stats["inputs"]) peaks += input["peak_flow_l_per_h"].get<double>();
  EXPECT_EQ(stats["simultaneity"].get<double>(),
            stats["sum"]["peak_flow_l_per_h"].get<double>() / peaks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatsOfTheSum,
    ::testing::Values(
        AgreementCase{"step6_two", 6, {3 * 240, 3 * 240}, {}, {"--window", "30"}},
        AgreementCase{"step60_three", 60, {5 * 24, 5 * 24, 5 * 24}, {}, {"--cold", "5"}},
        AgreementCase{"step1_stagger", 1, {2 * 1440, 2 * 1440}, {"--stagger", "1"}, {}},
        AgreementCase{"step60_shift", 60, {4 * 24, 4 * 24}, {"--shift", "0,2"}, {}},
        AgreementCase{"step6_lengths_differ", 6, {500, 480}, {}, {}},
        // Inputs of several blocks of the pass, the first longer than the last.
        AgreementCase{"step1_blocks", 1, {30 * 1440 + 7, 30 * 1440}, {}, {"--window", "7"}},
        // Enough inputs for both threads to read some of them, over several blocks.
        AgreementCase{"step6_six_blocks", 6, {17000, 17000, 17000, 17000, 17000, 17000}, {}, {}},
        // Sums of ten digits and more, whose texts keep 11 significant digits.
        AgreementCase{"step60_large", 60, {3 * 24, 3 * 24}, {}, {}, 123456789.0},
        AgreementCase{"step6_large", 6, {240, 240}, {}, {}, 4567890123.0}),
    [](const ::testing::TestParamInfo<AgreementCase>& info) { return info.param.label; });

TEST(StatsCommand, TableOfVolumesAndFiles) {
  ScratchFolder folder;
  folder.write("06DHW001.txt", profileOf({"0", "120", "0", "60"}));
  folder.write("own.txt", profileOf({"30", "0", "0", "0"}));
  CommandOutcome outcome = runCommand(folder, {"stats", "-q", "-t", "6", "100", "own.txt"});
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  const std::string& table = outcome.output;
  EXPECT_NE(table.find("from 10 C to 60 C, 1.163 Wh per litre and kelvin"), std::string::npos);
  using Words = std::vector<std::string>;
  EXPECT_EQ(wordsOfLine(table, "figure "),
            (Words{"figure", "unit", "06DHW001.txt", "own.txt", "sum"}));
  // 120 + 60 l/h for 6 minutes: 18 l; 30 l/h: 3 l; the sum 21 l.
  EXPECT_EQ(wordsOfLine(table, "volume "), (Words{"volume", "l", "18", "3", "21"}));
  EXPECT_NE(table.find("simultaneity (peak flow of the sum / sum of the peak flows): 0.800"),
            std::string::npos);
}

// Whole flows are summed as whole numbers, also for the figures: each record of the sum, odd
// ones too, and the year's volume.
TEST(StatsCommand, SumOfWholeFlows) {
  ScratchFolder folder;
  folder.write("a.txt", profileOf({"0", "121", "0", "61", "7"}));
  folder.write("b.txt", profileOf({"31", "0", "0", "2", "0"}));
  const Json json = statsJson(folder, {"-t", "6", "a.txt", "b.txt"});
  ASSERT_TRUE(json["sum"].is_object());
  EXPECT_EQ(json["sum"]["peak_flow_l_per_h"].get<double>(), 121.0);
  // (31 + 121 + 63 + 7) l/h for 6 minutes each.
  EXPECT_EQ(json["sum"]["volume_litres"].get<double>(), 22.2);
  EXPECT_EQ(json["sum"]["max_volume_litres"]["6"]["litres"].get<double>(), 12.1);
  EXPECT_EQ(json["simultaneity"].get<double>(), 121.0 / (121.0 + 31.0));
}

TEST(StatsCommand, OneInputAndOtherTemperatures) {
  ScratchFolder folder;
  folder.write("a.txt", profileOf({"0", "12.3", "0"}));
  const Json json = statsJson(folder, {"-t", "60", "--cold", "12", "--hot", "45.5", "a.txt"});
  // The record's number, as in a spreadsheet: 12.3, not the nearest value of the real type.
  EXPECT_EQ(json["inputs"][0]["volume_litres"].get<double>(), 12.3);
  EXPECT_EQ(json["inputs"][0]["peak_flow_l_per_h"].get<double>(), 12.3);
  EXPECT_EQ(json["inputs"][0]["max_volume_litres"]["60"]["litres"].get<double>(), 12.3);
  EXPECT_EQ(json["inputs"][0]["energy_kwh"].get<double>(), 12.3 * 1.163 * 33.5 / 1000);
  EXPECT_TRUE(json["sum"].is_null());
  EXPECT_TRUE(json["simultaneity"].is_null());
  EXPECT_EQ(json["cold_c"].get<double>(), 12.0);
  EXPECT_EQ(json["hot_c"].get<double>(), 45.5);
}

TEST(StatsCommand, PictureWrittenWholeInPlaceOfAnEarlierFile) {
  ScratchFolder folder;
  folder.write("a.txt", quarterProfile(3 * 24, 7));
  folder.write("b.txt", quarterProfile(3 * 24, 11));
  folder.write("pic.svg", "earlier picture");
  CommandOutcome outcome =
      runCommand(folder, {"stats", "-q", "-t", "60", "a.txt", "b.txt", "--svg", "pic.svg"});
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("simultaneity"), std::string::npos);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.txt", "b.txt", "pic.svg"}));
  const XmlDocument svg = parseXml(folder.read("pic.svg"));
  ASSERT_TRUE(svg.root) << svg.error;
  EXPECT_EQ(findElements(*svg.root, "class", "month-bar").size(), 12u);
  EXPECT_EQ(findElements(*svg.root, "class", "title")[0]->text, "Sum of a.txt + b.txt");
}

}  // namespace
