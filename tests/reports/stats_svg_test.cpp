// The SVG picture: well-formed XML whatever the names, chart data taken from the figures, and
// a picture that rsvg-convert renders (skipped where that tool is not installed).
#include "reports/stats_svg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "e2e/process_runner.h"
#include "reports/summary_fixture.h"
#include "reports/svg_writer.h"
#include "support/xml_tree.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

Points pointsOf(const XmlElement& polyline) {
  Points points;
  std::istringstream in(polyline.attribute("points"));
  double x = 0;
  double y = 0;
  char comma = 0;
  while (in >> x >> comma >> y) points.push_back({x, y});
  return points;
}

// The base line (y of 0) of the n-th chart: the corner of its axes.
double baseOfChart(const XmlElement& root, std::size_t chart) {
  const auto axes = findElements(root, "class", "axes");
  EXPECT_EQ(axes.size(), 4u);
  return pointsOf(*axes.at(chart)).at(1).second;
}

// Two years at six minutes with a different volume in every month, and a second input.
StatsSummary twoYearsSummary() {
  std::vector<double> first(2 * 365 * 240, 0.0);
  std::vector<double> second(first.size(), 0.0);
  const int monthStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  for (std::size_t k = 0; k < first.size(); k += 240) {
    const auto dayOfYear = static_cast<int>(k / 240 % 365);
    int month = 0;
    while (dayOfYear >= monthStarts[month + 1]) ++month;
    first[k + 70] = 100.0 + 10 * month;  // 07:00
    first[k + 71] = 50.5;
    second[k + 190] = 80.0;  // 19:00
  }
  return summaryOf({{"first.txt", first}, {"second.txt", second}}, {6, {}});
}

TEST(StatsSvg, ChartsComeFromTheFigures) {
  const StatsSummary summary = twoYearsSummary();
  const ProfileFigures& sum = *summary.sum;
  const XmlDocument svg = parseXml(statsSvg(summary));
  ASSERT_TRUE(svg.root) << svg.error;
  EXPECT_EQ(svg.root->name, "svg");
  EXPECT_EQ(svg.root->attribute("xmlns"), "http://www.w3.org/2000/svg");

  // The 12 bars: heights in proportion to the monthly volumes, standing on the base line.
  const auto bars = findElements(*svg.root, "class", "month-bar");
  ASSERT_EQ(bars.size(), 12u);
  const double januaryHeight = std::stod(bars[0]->attribute("height"));
  for (int m = 0; m < 12; ++m) {
    const double height = std::stod(bars[m]->attribute("height"));
    EXPECT_NEAR(height / januaryHeight, sum.monthlyLitres[m] / sum.monthlyLitres[0], 0.002) << m;
    EXPECT_NEAR(std::stod(bars[m]->attribute("y")) + height, baseOfChart(*svg.root, 1), 0.011);
  }

  // The mean day: one level per hour, in proportion to the hourly mean flows.
  const auto meanDay = findElements(*svg.root, "class", "mean-day");
  ASSERT_EQ(meanDay.size(), 1u);
  const Points levels = pointsOf(*meanDay[0]);
  ASSERT_EQ(levels.size(), 48u);
  const double base = baseOfChart(*svg.root, 0);
  const double sevenHeight = base - levels[2 * 7].second;
  for (int h = 0; h < 24; ++h) {
    EXPECT_NEAR((base - levels[2 * h].second) / sevenHeight,
                *sum.meanDayFlow[h] / *sum.meanDayFlow[7], 0.002)
        << h;
  }
  const auto largestDay = findElements(*svg.root, "class", "largest-day");
  ASSERT_EQ(largestDay.size(), 1u);
  EXPECT_EQ(pointsOf(*largestDay[0]).size(), 48u);

  // The duration curve: a level per distinct flow, the largest first at the top.
  const auto duration = findElements(*svg.root, "class", "duration-curve");
  ASSERT_EQ(duration.size(), 1u);
  EXPECT_EQ(pointsOf(*duration[0]).size(), 2 * sum.durationCurve.size());

  // The cumulative volume of the largest day: from 0 and a point per record.
  const auto cumulative = findElements(*svg.root, "class", "cumulative-day");
  ASSERT_EQ(cumulative.size(), 1u);
  const Points drawn = pointsOf(*cumulative[0]);
  ASSERT_EQ(drawn.size(), 241u);
  const double cumulativeBase = baseOfChart(*svg.root, 3);
  EXPECT_NEAR((cumulativeBase - drawn[72].second) / (cumulativeBase - drawn.back().second),
              sum.largestDay.cumulativeLitres[71] / sum.largestDay.litres, 0.002);

  const auto title = findElements(*svg.root, "class", "title");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]->text, "Sum of first.txt + second.txt");
  const auto subtitle = findElements(*svg.root, "class", "subtitle");
  ASSERT_EQ(subtitle.size(), 1u);
  EXPECT_NE(subtitle[0]->text.find("step 6 min, volume "), std::string::npos);
  // 210 l/h (December mornings) over 210 + 80 l/h.
  EXPECT_NE(subtitle[0]->text.find("simultaneity 0.724"), std::string::npos) << subtitle[0]->text;
}

TEST(StatsSvg, AnyNameMakesWellFormedXml) {
  const std::string name = "a<b>&\"c'\x01\xff\xc3\xa9.txt";
  const StatsSummary summary = summaryOf({{name, twoDays(240, 120)}}, {60, {}});
  const XmlDocument svg = parseXml(statsSvg(summary));
  ASSERT_TRUE(svg.root) << svg.error;
  const auto title = findElements(*svg.root, "class", "title");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]->text, "Profile a<b>&\"c'??\xc3\xa9.txt");
  const auto subtitle = findElements(*svg.root, "class", "subtitle");
  EXPECT_EQ(subtitle[0]->text.find("simultaneity"), std::string::npos);
}

TEST(StatsSvg, NoDrawStillDrawsTheCharts) {
  const std::vector<double> dry(3 * 24, 0.0);
  const StatsSummary summary = summaryOf({{"dry1", dry}, {"dry2", dry}}, {60, {}});
  const XmlDocument svg = parseXml(statsSvg(summary));
  ASSERT_TRUE(svg.root) << svg.error;
  EXPECT_EQ(findElements(*svg.root, "class", "axes").size(), 4u);
  for (const XmlElement* bar : findElements(*svg.root, "class", "month-bar")) {
    EXPECT_EQ(bar->attribute("height"), "0");
  }
  EXPECT_NE(findElements(*svg.root, "class", "subtitle")[0]->text.find("simultaneity not defined"),
            std::string::npos);
}

TEST(XmlEscaped, EntitiesAndBytesThatAreNoCharacters) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain 06DHW004.txt", "plain 06DHW004.txt"},
      {"<&>\"'", "&lt;&amp;&gt;&quot;&apos;"},
      {"tab\tand\nline", "tab\tand\nline"},
      {"bell\x07", "bell?"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},            // é, two bytes
      {"\xe2\x82\xac", "\xe2\x82\xac"},          // €, three bytes
      {"\xf0\x9f\x9a\xbf", "\xf0\x9f\x9a\xbf"},  // four bytes
      {"cut \xc3", "cut ?"},                     // a sequence cut short
      {"\xc0\xaf", "??"},                        // an overlong form
      {"\xed\xa0\x80", "???"},                   // a surrogate
      {"latin1 \xe9t\xe9", "latin1 ?t?"},
  };
  for (const auto& c : cases) EXPECT_EQ(xmlEscaped(c.text), c.escaped) << c.text;
}

// The path of a program on PATH, or empty.
std::string programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::istringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code ignored;
    if (!folder.empty() && std::filesystem::is_regular_file(candidate, ignored)) {
      return candidate.string();
    }
  }
  return "";
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(StatsSvg, RendersToPng) {
  const std::string converter = programOnPath("rsvg-convert");
  if (converter.empty()) GTEST_SKIP() << "rsvg-convert (Debian librsvg2-bin) is not installed";
  ProcessRequest request;
  request.program = converter;
  request.workingFolder = std::filesystem::temp_directory_path().string();
  request.input = statsSvg(twoYearsSummary());
  const ProcessOutcome outcome = runProcess(request);
  ASSERT_EQ(outcome.exitStatus, 0);
  const std::string& png = outcome.output;
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian32(png, 16), 1000u);  // the picture's width and height
  EXPECT_EQ(bigEndian32(png, 20), 780u);
  // A broken picture is refused: the check above can fail.
  request.input = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>";
  EXPECT_NE(runProcess(request).exitStatus, 0);
}

}  // namespace
