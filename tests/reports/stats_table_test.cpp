// The table: a column per input and the sum, figures rounded for reading, the temperatures,
// the constant and the simultaneity stated, undefined figures shown as such.
#include "reports/stats_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "reports/summary_fixture.h"

namespace {

// The cells of the first line that starts with the label, split at runs of two blanks.
std::vector<std::string> rowOf(const std::string& table, const std::string& label) {
  // Leading blanks are skipped, so the label "  starting at" yields "starting at" as its first
  // cell. Single blanks inside a cell, as in "1 07:00", stay in that cell.
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    // rfind from position 0 is a starts-with test. The two blanks after the label keep "peak flow"
    // from matching the "peak flow at" line.
    if (line.rfind(label + "  ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::size_t pos = 0;
    while (pos < line.size()) {
      std::size_t start = line.find_first_not_of(' ', pos);
      if (start == std::string::npos) break;
      std::size_t end = line.find("  ", start);
      if (end == std::string::npos) end = line.size();
      cells.push_back(line.substr(start, end - start));
      pos = end;
    }
    return cells;
  }
  // No matching line gives an empty vector, so a missing row fails the comparison instead of
  // crashing.
  return {};
}

TEST(StatsTable, ColumnsPerInputAndSum) {
  const StatsSummary summary =
      summaryOf({{"A.txt", twoDays(240, 120.5)}, {"B.txt", twoDays(100, 150.04)}}, {60, {180}});
  const std::string table = statsTable(summary);
  EXPECT_NE(table.find("from 10 C to 60 C, 1.163 Wh per litre and kelvin"), std::string::npos)
      << table;
  using Cells = std::vector<std::string>;
  EXPECT_EQ(rowOf(table, "figure"), (Cells{"figure", "unit", "A.txt", "B.txt", "sum"}));
  EXPECT_EQ(rowOf(table, "step"), (Cells{"step", "min", "60", "60", "60"}));
  // Rows without a unit, such as records, days and draw-offs, have one cell fewer.
  EXPECT_EQ(rowOf(table, "records"), (Cells{"records", "48", "48", "48"}));
  EXPECT_EQ(rowOf(table, "days"), (Cells{"days", "2", "2", "2"}));
  // 240 + 120.5 + 120 + 120.5 = 601 l; 100 + 150.04 + 50 + 150.04 = 450.08 l.
  EXPECT_EQ(rowOf(table, "volume"), (Cells{"volume", "l", "601", "450", "1051"}));
  EXPECT_EQ(rowOf(table, "mean daily volume"),
            (Cells{"mean daily volume", "l/day", "301", "225", "526"}));
  EXPECT_EQ(rowOf(table, "peak flow"), (Cells{"peak flow", "l/h", "240.0", "150.0", "340.0"}));
  EXPECT_EQ(rowOf(table, "peak flow at"),
            (Cells{"peak flow at", "day hh:mm", "1 07:00", "1 19:00", "1 07:00"}));
  EXPECT_EQ(rowOf(table, "largest volume in 180 min"),
            (Cells{"largest volume in 180 min", "l", "240", "150", "340"}));
  EXPECT_EQ(rowOf(table, "  starting at"),
            (Cells{"starting at", "day hh:mm", "1 07:00", "1 19:00", "1 07:00"}));
  // 601 l times 1.163 Wh per litre and kelvin over the 50 K from 10 C to 60 C is 34948 Wh, so
  // 34.95 kWh.
  EXPECT_EQ(rowOf(table, "energy"), (Cells{"energy", "kWh", "34.95", "26.17", "61.12"}));
  // 240 l/h times 1.163 times 50 is 13956 W, so 13.96 kW.
  EXPECT_EQ(rowOf(table, "peak power"), (Cells{"peak power", "kW", "13.96", "8.72", "19.77"}));
  EXPECT_EQ(rowOf(table, "volume in January"),
            (Cells{"volume in January", "l", "601", "450", "1051"}));
  EXPECT_EQ(rowOf(table, "volume in February"), (Cells{"volume in February", "l", "0", "0", "0"}));
  EXPECT_EQ(rowOf(table, "draw-offs"), (Cells{"draw-offs", "4", "4", "4"}));
  // Each column has 4 records with flow out of 48, which is 8.3 %.
  EXPECT_EQ(rowOf(table, "records with flow"),
            (Cells{"records with flow", "%", "8.3", "8.3", "8.3"}));
  // For A, hour 7 is 240 l/h on day 1 and 120 l/h on day 2, a mean of 180.
  EXPECT_EQ(rowOf(table, "mean flow 07:00-08:00"),
            (Cells{"mean flow 07:00-08:00", "l/h", "180.0", "75.0", "255.0"}));
  // 340 / (240 + 150.04) = 0.8717, shown with three decimals as 0.872.
  EXPECT_NE(table.find("simultaneity (peak flow of the sum / sum of the peak flows): 0.872"),
            std::string::npos);
}

TEST(StatsTable, UndefinedFiguresSaySo) {
  const std::vector<double> dry(10, 0.0);
  // The last two options set the cold and hot temperatures, 15 C and 45 C, which the header line
  // states.
  const StatsSummary summary = summaryOf({{"dry1", dry}, {"dry2", dry}}, {60, {}, 15, 45});
  const std::string table = statsTable(summary);
  EXPECT_NE(table.find("from 15 C to 45 C"), std::string::npos);
  EXPECT_NE(table.find("simultaneity (peak flow of the sum / sum of the peak flows): not "
                       "defined: the peak flows of the inputs add up to 0"),
            std::string::npos)
      << table;
  using Cells = std::vector<std::string>;
  // Ten hours: no run covers a day.
  EXPECT_EQ(rowOf(table, "largest volume in 1440 min"),
            (Cells{"largest volume in 1440 min", "l", "-", "-", "-"}));
  EXPECT_EQ(rowOf(table, "mean flow when drawing"),
            (Cells{"mean flow when drawing", "l/h", "-", "-", "-"}));
  // The ten hourly records never reach hour 12, so its mean is "-" in every column.
  EXPECT_EQ(rowOf(table, "mean flow 12:00-13:00"),
            (Cells{"mean flow 12:00-13:00", "l/h", "-", "-", "-"}));
}

// With a single input there is neither a sum column nor a simultaneity line.
TEST(StatsTable, OneInputHasNoSumColumn) {
  const std::string table = statsTable(summaryOf({{"only.txt", twoDays(240, 120)}}, {60, {}}));
  EXPECT_EQ(rowOf(table, "figure"), (std::vector<std::string>{"figure", "unit", "only.txt"}));
  EXPECT_EQ(table.find("simultaneity"), std::string::npos);
}

}  // namespace
