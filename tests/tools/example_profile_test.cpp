// Checks the example-profile tool: year totals, record format, determinism, the file set.
#include "example_profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "example_set.h"
#include "tool_options.h"

namespace {

// The record values of a rendered profile; every line must be exactly `width` characters of a
// right-aligned number and CR LF.
std::vector<double> readBack(const std::string& text, std::size_t width) {
  // strtod skips the leading padding, so "   240" reads as 240; a missing CR LF stops the reading
  // after the failure is reported.
  std::vector<double> values;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << pos;
    if (end == std::string::npos) break;
    const std::string line = text.substr(pos, end - pos);
    EXPECT_EQ(line.size(), width) << "line " << values.size() << ": '" << line << "'";
    // A space at the end would mean left alignment or trailing padding.
    EXPECT_NE(line.back(), ' ') << "line " << values.size();
    values.push_back(std::strtod(line.c_str(), nullptr));
    pos = end + 2;
  }
  return values;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 64-bit FNV-1a with the standard offset basis and prime; bytes are taken as unsigned so that
// signed char platforms give the same hash.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

// The step is in minutes and the volume in litres per day.
struct ProfileCase {
  int step;
  int volume;
  int years;
};

// Names the case in a failure message.
void PrintTo(const ProfileCase& testCase, std::ostream* out) {
  *out << "step " << testCase.step << " min, " << testCase.volume << " l/day, " << testCase.years
       << (testCase.years == 1 ? " year" : " years");
}

class ExampleProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ExampleProfileTest, RendersTheYearLoadInTheRecordFormat) {
  const ProfileCase c = GetParam();
  const std::string text = renderProfile(c.step, c.volume, c.years);
  // Widths match appendRecordLine: 7 at step 60 and 6 otherwise.
  const std::vector<double> values = readBack(text, c.step == 60 ? 7 : 6);
  // A 365-day year has 525600 minutes; for example, step 6 over 1 year gives 87600 values, and
  // step 60 over 2 years gives 17520.
  ASSERT_EQ(values.size(), 525600u / c.step * c.years);
  double litres = 0.0;
  for (const double v : values) {
    ASSERT_GE(v, 0.0);
    // Each value is a flow in l/h held for `step` minutes. At step 60 the text already carries the
    // decimal point, so strtod reads "0.5" as 0.5 l/h and no tenths conversion is needed.
    litres += v / 60.0 * c.step;
  }
  // For example 100 l/day over 1 year must total 36500 litres, give or take one.
  EXPECT_NEAR(litres, 365.0 * c.volume * c.years, 1.0);
  EXPECT_EQ(text, renderProfile(c.step, c.volume, c.years)) << "not deterministic";
}

// The generator gives case names such as "step6_volume400_years1".
INSTANTIATE_TEST_SUITE_P(StepsAndVolumes, ExampleProfileTest,
                         ::testing::Values(ProfileCase{1, 100, 1}, ProfileCase{1, 3200, 1},
                                           ProfileCase{6, 400, 1}, ProfileCase{6, 300, 1},
                                           ProfileCase{60, 100, 2}, ProfileCase{60, 1600, 1},
                                           ProfileCase{1, 99900, 1}, ProfileCase{60, 99900, 1}),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) {
                           return "step" + std::to_string(info.param.step) + "_volume" +
                                  std::to_string(info.param.volume) + "_years" +
                                  std::to_string(info.param.years);
                         });

TEST(ExampleProfile, LooksLikeDomesticHotWaterUse) {
  // One year at 200 l/day, step 1, scaled to 73000 litres; each unit is 1 l/h for one minute,
  // hence the division by 60 to get litres.
  const std::vector<double> rates = makeMinuteRates(200, 1);
  const std::vector<std::int64_t> units = makeStepUnits(rates, 1, 365 * 200);
  std::vector<double> litresByHour(24, 0.0);
  std::vector<double> litresByDay(365, 0.0);
  std::size_t idle = 0;
  for (std::size_t m = 0; m < units.size(); ++m) {
    idle += units[m] == 0;
    // m % 1440 / 60 is the hour of the day and m / 1440 the day of the year.
    litresByHour[m % 1440 / 60] += units[m] / 60.0;
    litresByDay[m / 1440] += units[m] / 60.0;
    if (units[m] != 0) {
      EXPECT_LE(units[m], 3000) << "minute " << m;
    }
  }
  // More than 90% of the minutes must be idle.
  EXPECT_GT(idle, units.size() * 9 / 10) << "most minutes have no draw-off";
  EXPECT_GT(litresByHour[7], 4 * litresByHour[3]) << "morning above night";
  EXPECT_GT(litresByHour[19], 4 * litresByHour[2]) << "evening above night";
  const auto [least, most] = std::minmax_element(litresByDay.begin(), litresByDay.end());
  // Day totals must spread below 180 and above 220 litres.
  EXPECT_LT(*least, 0.9 * 200);
  EXPECT_GT(*most, 1.1 * 200);
  // The seed depends on the volume, so different volumes must give different rates.
  EXPECT_NE(makeMinuteRates(200, 1), makeMinuteRates(300, 1)) << "volumes share one draw";
}

// The files must be the same bytes on every platform and library: these hashes were taken from
// the first build and change only when the profiles are meant to change.
TEST(ExampleProfile, IsTheSameOnEveryPlatform) {
  EXPECT_EQ(fnv1a(renderProfile(1, 100, 1)), 0x02879ef5b52ec7a8u);
  EXPECT_EQ(fnv1a(renderProfile(60, 3200, 1)), 0x892d71f1dcc43a83u);
}

TEST(ExampleProfile, AdjustsTheTotalWithoutNegativeOrNewDrawOffs) {
  // Five minutes of 1 l/h scaled to 1 litre (60 units at step 1): 12 each, no adjustment, and
  // the idle minutes stay idle.
  const std::vector<double> rates = {0.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0, 0.0};
  std::vector<std::int64_t> units = makeStepUnits(rates, 1, 1);
  EXPECT_EQ(units, (std::vector<std::int64_t>{0, 12, 12, 12, 0, 12, 12, 0}));
  // Seven minutes: 60 / 7 = 8.57 rounds to 9, 63 units, so the last three lose one each.
  const std::vector<double> seven(7, 1.0);
  units = makeStepUnits(seven, 1, 1);
  // adjustTotal removes surplus units from the last value backwards, one unit per value.
  EXPECT_EQ(std::accumulate(units.begin(), units.end(), std::int64_t{0}), 60);
  EXPECT_EQ(units, (std::vector<std::int64_t>{9, 9, 9, 9, 8, 8, 8}));
}

TEST(ExampleProfile, AppendsRecordLines) {
  struct Case {
    std::int64_t units;
    int step;
    const char* line;
  };
  const Case cases[] = {
      {0, 1, "     0\r\n"},        {240, 6, "   240\r\n"},        {999999, 1, "999999\r\n"},
      {1234567, 6, "1234567\r\n"}, {0, 60, "    0.0\r\n"},        {5, 60, "    0.5\r\n"},
      {2400, 60, "  240.0\r\n"},   {9999999, 60, "999999.9\r\n"},
  };
  // Each line is appended after an "x" to show that appendRecordLine appends rather than
  // overwrites. At step 60 a decimal point goes before the last digit, with a zero added first for
  // a single digit (5 becomes "0.5"). Values wider than the field, such as 1234567 at step 6 or
  // 9999999 at step 60, are written whole.
  for (const Case& c : cases) {
    std::string out = "x";
    appendRecordLine(out, c.units, c.step);
    EXPECT_EQ(out, std::string("x") + c.line) << c.units << " at step " << c.step;
  }
}

TEST(ExampleSet, NamesVolumesAndFiles) {
  // The six base volumes come first and each copy adds one more; names are a two-digit step,
  // "DHW", the volume in hectolitres as three digits, and ".txt", so 3200 becomes "032" and 25600
  // becomes "256".
  EXPECT_EQ(exampleVolumes(0), (std::vector<int>{100, 200, 400, 800, 1600, 3200}));
  EXPECT_EQ(exampleVolumes(9), (std::vector<int>{100, 200, 400, 800, 1600, 3200, 300, 500, 600, 700,
                                                 900, 1000, 1100, 1200, 1300}));
  EXPECT_EQ(profileFileName(6, 400), "06DHW004.txt");
  EXPECT_EQ(profileFileName(1, 3200), "01DHW032.txt");
  EXPECT_EQ(profileFileName(60, 1600), "60DHW016.txt");
  EXPECT_EQ(profileFileName(1, 25600), "01DHW256.txt");
}

// Every volume up to the cap has its own file name with three digits of hectolitres: the
// benchmark's 300 inputs and the largest set the options allow.
TEST(ExampleSet, GivesEveryVolumeUpToTheCapItsOwnName) {
  // 294 copies give 300 volumes. Each name must parse back to its volume, and the set catches two
  // volumes that share a name.
  for (const int copies : {294, kMaxCopies}) {
    const std::vector<int> volumes = exampleVolumes(copies);
    ASSERT_EQ(volumes.size(), 6u + copies);
    std::set<std::string> names;
    for (const int volume : volumes) {
      const std::string name = profileFileName(1, volume);
      EXPECT_EQ(volume % 100, 0) << volume;
      EXPECT_TRUE(name.size() == 12 && name.compare(0, 5, "01DHW") == 0 &&
                  std::all_of(name.begin() + 5, name.begin() + 8,
                              [](char c) { return c >= '0' && c <= '9'; }) &&
                  name.compare(8, 4, ".txt") == 0 && std::stoi(name.substr(5, 3)) * 100 == volume)
          << volume << " l/day named " << name;
      names.insert(name);
    }
    EXPECT_EQ(names.size(), volumes.size()) << copies << " copies: two volumes share a name";
  }
  EXPECT_EQ(exampleVolumes(294).back(), 30300);
  EXPECT_EQ(exampleVolumes(kMaxCopies).back(), 99900);
}

TEST(ExampleSet, WritesTheAskedFilesAndTheMarker) {
  // The process id keeps parallel runs apart, and remove_all clears what an earlier run left
  // behind.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("example_set_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ToolOptions options;
  options.folder = (folder / "sub").string();
  // One copy adds 300 l/day to the base six, and onlyStep 60 restricts the output to hourly files;
  // the "sub" folder does not exist yet, so writeExampleSet has to create it.
  options.copies = 1;
  options.onlyStep = 60;
  // An empty string means success.
  ASSERT_EQ(writeExampleSet(options), "");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "sub")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The ".complete" marker sorts first because '.' comes before '6'.
  EXPECT_EQ(names, (std::vector<std::string>{".complete", "60DHW001.txt", "60DHW002.txt",
                                             "60DHW003.txt", "60DHW004.txt", "60DHW008.txt",
                                             "60DHW016.txt", "60DHW032.txt"}));
  EXPECT_EQ(readFile(folder / "sub" / "60DHW003.txt"), renderProfile(60, 300, 1));
  std::filesystem::remove_all(folder);
}

TEST(ToolOptions, ParsesTheCommandLine) {
  const std::string mostCopies = std::to_string(kMaxCopies);
  const std::string tooManyCopies = std::to_string(kMaxCopies + 1);
  struct Case {
    std::vector<std::string_view> args;
    bool ok;
    ToolOptions expected;
  };
  // The expected fields are folder, years, copies, onlyStep and help, in that order. "--help" does
  // not end parsing, so a later "--years 2" still applies, and after "--folder" the word "--help"
  // is taken as the folder name.
  const Case cases[] = {
      {{}, true, {".", 1, 0, 0}},
      {{"--folder", "examples", "--years", "10"}, true, {"examples", 10, 0, 0}},
      {{"--copies", "8", "--only", "6"}, true, {".", 1, 8, 6}},
      {{"--only", "60"}, true, {".", 1, 0, 60}},
      {{"--only", "5"}, false, {}},
      {{"--years", "0"}, false, {}},
      {{"--years", "3x"}, false, {}},
      {{"--copies", "-1"}, false, {}},
      {{"--copies", "294", "--only", "1"}, true, {".", 1, 294, 1}},
      {{"--copies", mostCopies}, true, {".", 1, kMaxCopies, 0}},
      {{"--copies", tooManyCopies}, false, {}},
      {{"--folder"}, false, {}},
      {{"--folder", ""}, false, {}},
      {{"--fast"}, false, {}},
      {{"--help"}, true, {".", 1, 0, 0, true}},
      {{"--only", "6", "--help", "--years", "2"}, true, {".", 2, 0, 6, true}},
      {{"--folder", "--help"}, true, {"--help", 1, 0, 0, false}},
  };
  for (const Case& c : cases) {
    const ParsedToolOptions parsed = parseToolOptions(c.args);
    // The message names only the first argument of the case.
    ASSERT_EQ(parsed.options.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]);
    if (!c.ok) {
      // A rejected case must carry an error message; its expected options are not read.
      EXPECT_FALSE(parsed.error.empty());
      continue;
    }
    EXPECT_EQ(parsed.options->folder, c.expected.folder);
    EXPECT_EQ(parsed.options->years, c.expected.years);
    EXPECT_EQ(parsed.options->copies, c.expected.copies);
    EXPECT_EQ(parsed.options->onlyStep, c.expected.onlyStep);
    EXPECT_EQ(parsed.options->help, c.expected.help);
  }
}

}  // namespace
