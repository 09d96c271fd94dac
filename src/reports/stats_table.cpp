// Builds the table row by row: labels and units on the left, the figures rounded for reading
// (volumes to 1 l, flows to 0.1 l/h, energies to 0.01 kWh, shares to 0.1 %) right-aligned.
#include "reports/stats_table.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "reports/figure_text.h"

namespace {

constexpr const char* kMonthNames[kMonthsPerYear] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

using Figure = std::function<std::string(const ProfileFigures&)>;

// One line of the table: its label and unit, then one cell per column in the builder's column
// order.
struct Row {
  std::string label;
  std::string unit;
  std::vector<std::string> cells;
};

class TableBuilder {
 public:
  // The columns are pointers only: the figures must stay alive while rows are added.
  explicit TableBuilder(std::vector<const ProfileFigures*> columns)
      : columns_(std::move(columns)) {}

  void add(std::string label, std::string unit, const Figure& figure) {
    Row row{std::move(label), std::move(unit), {}};
    // The figure is evaluated once per column as the row is added, so rows hold text only and
    // render needs no figures.
    for (const ProfileFigures* column : columns_) row.cells.push_back(figure(*column));
    rows_.push_back(std::move(row));
  }
  std::string render(const std::vector<std::string>& names) const;

 private:
  std::vector<const ProfileFigures*> columns_;
  std::vector<Row> rows_;
};

// Text longer than the width is not cut; it simply exceeds the width.
std::string padded(const std::string& text, std::size_t width, bool right) {
  std::string padding(width > text.size() ? width - text.size() : 0, ' ');
  return right ? padding + text : text + padding;
}

std::string TableBuilder::render(const std::vector<std::string>& names) const {
  // Minimum widths fit the header words "figure" and "unit", 6 and 4 characters.
  std::size_t labelWidth = 6;
  std::size_t unitWidth = 4;
  std::vector<std::size_t> widths;
  // names must hold one entry per column, since widths is indexed by the rows' cell numbers.
  for (const std::string& name : names) widths.push_back(name.size());
  for (const Row& row : rows_) {
    labelWidth = std::max(labelWidth, row.label.size());
    unitWidth = std::max(unitWidth, row.unit.size());
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      // Widths count bytes, so a name with multi-byte UTF-8 characters pads as if it were wider.
      widths[c] = std::max(widths[c], row.cells[c].size());
    }
  }
  std::string text = padded("figure", labelWidth, false) + "  " + padded("unit", unitWidth, false);
  for (std::size_t c = 0; c < names.size(); ++c) text += "  " + padded(names[c], widths[c], true);
  text += "\n";
  for (const Row& row : rows_) {
    std::string line =
        padded(row.label, labelWidth, false) + "  " + padded(row.unit, unitWidth, false);
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      line += "  " + padded(row.cells[c], widths[c], true);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

// The first window of that length, or null when the profile has none, which the rows show as "-".
const WindowFigure* windowOf(const ProfileFigures& figures, int minutes) {
  for (const WindowFigure& window : figures.maxVolumes) {
    if (window.minutes == minutes) return &window;
  }
  return nullptr;
}

std::string hourText(int hour) {
  // The hour's span, from its start to the next hour's start, both as clockText gives them.
  return clockText(hour * 60) + "-" + clockText((hour + 1) * 60);
}

void addVolumeRows(TableBuilder& table, const std::set<int>& windows) {
  table.add("step", "min", [](const auto& f) { return std::to_string(f.stepMinutes); });
  table.add("records", "", [](const auto& f) { return std::to_string(f.records); });
  table.add("days", "", [](const auto& f) { return shortText(f.days, 2); });
  table.add("volume", "l", [](const auto& f) { return roundedText(f.volumeLitres, 0); });
  table.add("mean daily volume", "l/day",
            [](const auto& f) { return roundedText(f.meanDailyLitres, 0); });
  table.add("peak flow", "l/h", [](const auto& f) { return roundedText(f.peakFlow, 1); });
  table.add("peak flow at", "day hh:mm", [](const auto& f) { return dayTimeText(f.peakAt); });
  // One pair of rows per window length found in any column, in ascending order; a column without
  // that length shows "-".
  for (int minutes : windows) {
    const std::string name = "largest volume in " + std::to_string(minutes) + " min";
    table.add(name, "l", [minutes](const auto& f) {
      const WindowFigure* window = windowOf(f, minutes);
      // A missing window and a window without a volume both end as nullopt and print "-".
      return roundedText(window ? window->litres : std::nullopt, 0);
    });
    table.add("  starting at", "day hh:mm", [minutes](const auto& f) {
      const WindowFigure* window = windowOf(f, minutes);
      return dayTimeText(window ? window->at : std::nullopt);
    });
  }
}

void addEnergyRows(TableBuilder& table, const std::set<int>& windows) {
  table.add("energy", "kWh", [](const auto& f) { return roundedText(f.energyKwh, 2); });
  table.add("peak power", "kW", [](const auto& f) { return roundedText(f.peakPowerKw, 2); });
  for (int minutes : windows) {
    table.add("largest energy in " + std::to_string(minutes) + " min", "kWh",
              [minutes](const auto& f) {
                const WindowFigure* window = windowOf(f, minutes);
                return roundedText(window ? window->kwh : std::nullopt, 2);
              });
  }
}

void addUseRows(TableBuilder& table) {
  for (int month = 0; month < kMonthsPerYear; ++month) {
    table.add(std::string("volume in ") + kMonthNames[month], "l",
              [month](const auto& f) { return roundedText(f.monthlyLitres[month], 0); });
  }
  table.add("draw-offs", "", [](const auto& f) { return std::to_string(f.drawOffs); });
  table.add("records with flow", "%", [](const auto& f) {
    // The share is kept as a fraction and shown as a percentage: 0.125 becomes 12.5 %.
    return roundedText(f.flowShare ? std::optional(*f.flowShare * 100.0) : std::nullopt, 1);
  });
  table.add("mean flow when drawing", "l/h",
            [](const auto& f) { return roundedText(f.meanFlowWhenDrawing, 1); });
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    table.add("mean flow " + hourText(hour), "l/h",
              [hour](const auto& f) { return roundedText(f.meanDayFlow[hour], 1); });
  }
}

std::string simultaneityLine(const StatsSummary& summary) {
  // Without a sum, only the empty line before it is written.
  if (!summary.sum) return "";
  std::string line = "simultaneity (peak flow of the sum / sum of the peak flows): ";
  if (summary.simultaneity) return line + roundedText(summary.simultaneity, 3) + "\n";
  return line + "not defined: the peak flows of the inputs add up to 0\n";
}

}  // namespace

std::string statsTable(const StatsSummary& summary) {
  std::vector<const ProfileFigures*> columns;
  std::vector<std::string> names;
  for (const ProfileFigures& input : summary.inputs) {
    columns.push_back(&input);
    names.push_back(input.name);
  }
  if (summary.sum) {
    // The sum is always the last column, headed "sum".
    columns.push_back(&*summary.sum);
    names.push_back("sum");
  }
  // The union of window lengths over all columns, so every column gets the same rows.
  std::set<int> windows;
  for (const ProfileFigures* column : columns) {
    for (const WindowFigure& window : column->maxVolumes) windows.insert(window.minutes);
  }
  TableBuilder table(columns);
  addVolumeRows(table, windows);
  addEnergyRows(table, windows);
  addUseRows(table);
  std::string text = "Hot water heated from " + shortText(summary.coldC, 2) + " C to " +
                     shortText(summary.hotC, 2) + " C, " +
                     shortText(kWaterHeatWhPerLitreKelvin, 3) +
                     " Wh per litre and kelvin (Wh/(l K)), water taken as 1 kg per litre.\n\n";
  text += table.render(names);
  text += "\n" + simultaneityLine(summary);
  text += "-: not defined (no record, no record with flow, or a window longer than the profile)\n";
  return text;
}
