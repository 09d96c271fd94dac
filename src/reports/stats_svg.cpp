// Lays out the picture: the title, then the four charts in two rows, each drawn from the
// figures of the profile shown.
#include "reports/stats_svg.h"

#include <algorithm>
#include <cassert>

#include "reports/chart_frame.h"
#include "reports/figure_text.h"
#include "reports/svg_writer.h"

namespace {

// The picture's size in user units; the viewBox matches it, so the coordinates below are taken at
// scale one.
constexpr double kWidth = 1000;
constexpr double kHeight = 780;
// Four cells of 500 by 340 in two rows below a 90-unit band for the title and figures line: 90 + 2
// × 340 = 770 of the 780 in height.
constexpr double kCellWidth = 500;
constexpr double kCellHeight = 340;
constexpr double kCellsTop = 90;
constexpr const char* kMainColour = "#1f5fa8";
constexpr const char* kSecondColour = "#d2462d";
constexpr const char* kMonthNames[kMonthsPerYear] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Characters of the title that fit on a line, at an average character width.
constexpr std::size_t kTitleCharacters = 105;

using Points = std::vector<std::pair<double, double>>;

// The plot sits 80 units in from the cell's left and 30 down from its top, leaving 390 by 240
// units; e.g. cell (1, 1) plots from x 580, y 460.
PlotArea plotInCell(int column, int row) {
  return {column * kCellWidth + 80, kCellsTop + row * kCellHeight + 30, kCellWidth - 110,
          kCellHeight - 100};
}

void drawLine(SvgWriter& svg, const Points& points, const char* colour, const char* name) {
  // An empty piece writes no polyline, so a chart without data shows only its frame.
  if (points.empty()) return;
  svg.element("polyline", {{"class", name},
                           {"points", pointsText(points)},
                           {"fill", "none"},
                           {"stroke", colour},
                           {"stroke-width", "2"},
                           {"stroke-linejoin", "round"}});
}

// The hourly flows as steps, one level per hour; hours without records leave a gap.
std::vector<Points> hourlySteps(const std::array<std::optional<double>, kHoursPerDay>& flows,
                                const PlotArea& area, const ChartScale& x, const ChartScale& y) {
  // Starts with one empty piece; a missing hour opens a new piece only when the current one holds
  // points, so runs of missing hours add no empty pieces, and an empty last piece is skipped by
  // drawLine.
  std::vector<Points> pieces(1);
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    if (!flows[hour]) {
      if (!pieces.back().empty()) pieces.emplace_back();
      continue;
    }
    // Each hour adds two points at one height, from hour to hour + 1, and neighbouring hours join
    // by a vertical step; e.g. 12 l/h at hour 7 runs from the x of 7 to the x of 8.
    pieces.back().push_back({area.xOf(x, hour), area.yOf(y, *flows[hour])});
    pieces.back().push_back({area.xOf(x, hour + 1), area.yOf(y, *flows[hour])});
  }
  return pieces;
}

void drawLegendEntry(SvgWriter& svg, double x, double y, const char* colour,
                     const std::string& text) {
  // An 18-unit sample of the colour; the text starts 6 units after it and 4 lower, so it sits
  // level with the line.
  svg.element("line", {{"x1", svgNumber(x)},
                       {"y1", svgNumber(y)},
                       {"x2", svgNumber(x + 18)},
                       {"y2", svgNumber(y)},
                       {"stroke", colour},
                       {"stroke-width", "2"}});
  svg.text(x + 24, y + 4, text, {{"font-size", "11"}});
}

// Missing hours are skipped; with start 0, a day with no hours at all gives 0.
double largestOf(const std::array<std::optional<double>, kHoursPerDay>& flows, double start) {
  for (const auto& flow : flows) {
    if (flow) start = std::max(start, *flow);
  }
  return start;
}

void drawMeanDay(SvgWriter& svg, const ProfileFigures& f) {
  const PlotArea area = plotInCell(0, 0);
  const ChartScale x = dayScale();
  // One scale for both curves, the largest hour of either and at least 0, so neither curve leaves
  // the plot.
  const double top = largestOf(f.largestDay.hourlyMeanFlow, largestOf(f.meanDayFlow, 0.0));
  const ChartScale y = niceScale(0.0, top, 5, true);
  drawChartFrame(svg, area, x, y, {"Mean day", "hour of the day (h)", "mean flow (l/h)", {}});
  for (const Points& piece : hourlySteps(f.meanDayFlow, area, x, y)) {
    drawLine(svg, piece, kMainColour, "mean-day");
  }
  for (const Points& piece : hourlySteps(f.largestDay.hourlyMeanFlow, area, x, y)) {
    drawLine(svg, piece, kSecondColour, "largest-day");
  }
  drawLegendEntry(svg, area.x + 10, area.y + 10, kMainColour, "mean of all days");
  drawLegendEntry(svg, area.x + 10, area.y + 26, kSecondColour,
                  "day " + std::to_string(f.largestDay.day) + ", the largest daily volume");
}

void drawMonths(SvgWriter& svg, const ProfileFigures& f) {
  const PlotArea area = plotInCell(1, 0);
  // Twelve one-month bands across the axis; the month names drawn below the bars label it.
  const ChartScale x{0.0, kMonthsPerYear, {}};
  const double top = *std::max_element(f.monthlyLitres.begin(), f.monthlyLitres.end());
  const ChartScale y = niceScale(0.0, top, 5, true);
  drawChartFrame(svg, area, x, y, {"Monthly volumes", "month", "volume (l)", {}});
  svg.open("g", {{"class", "months"}, {"fill", kMainColour}, {"font-size", "11"}});
  const double band = area.width / kMonthsPerYear;
  for (int month = 0; month < kMonthsPerYear; ++month) {
    // A negative month draws as a zero-height bar, while its tooltip still shows the total as it
    // is.
    const double litres = std::max(0.0, f.monthlyLitres[month]);
    const double barTop = area.yOf(y, litres);
    // Each bar takes 70 % of its band with 15 % on each side; with a 390-unit plot a band is 32.5
    // units and a bar 22.75.
    svg.open("rect", {{"class", "month-bar"},
                      {"x", svgNumber(area.x + band * month + band * 0.15)},
                      {"y", svgNumber(barTop)},
                      {"width", svgNumber(band * 0.7)},
                      {"height", svgNumber(area.y + area.height - barTop)}});
    // The title inside the rect gives the month's litres as a tooltip, rounded to whole litres.
    svg.textElement("title", std::string(kMonthNames[month]) + ": " +
                                 roundedText(f.monthlyLitres[month], 0) + " l");
    svg.close();
    // The label is the first three letters of the month's name, centred on its band 18 units below
    // the axis.
    svg.text(area.x + band * (month + 0.5), area.y + area.height + 18,
             std::string(kMonthNames[month], 3), {{"text-anchor", "middle"}, {"fill", "#333333"}});
  }
  svg.close();
}

// The hours with a flow above 0: the x axis ends there (at a round value) when the rest of
// the profile draws nothing, which is most of a year, so that the curve is not squeezed.
double drawingHours(const std::vector<DurationPoint>& curve) {
  // Takes the hours of the last point with a flow above 0; with the flows in falling order, that
  // is how long there is any flow.
  double hours = 0.0;
  for (const DurationPoint& point : curve) {
    if (point.flow > 0.0) hours = point.hours;
  }
  return hours;
}

void drawDurationCurve(SvgWriter& svg, const ProfileFigures& f) {
  const PlotArea area = plotInCell(0, 1);
  const double hours = f.durationCurve.empty() ? 0.0 : f.durationCurve.back().hours;
  const double drawing = drawingHours(f.durationCurve);
  // By default the axis covers the whole profile, e.g. all 8760 h of a year.
  ChartScale x = niceScale(0.0, hours, 5, false);
  // When flow stops before the end, the axis is rounded up from the drawing hours instead, and
  // falls back to the full span if that round value would pass the profile's end.
  if (drawing > 0.0 && drawing < hours) {
    x = niceScale(0.0, drawing, 5, true);
    if (x.high > hours) x = niceScale(0.0, hours, 5, false);
  }
  // Both start at 0, so the y axis always includes 0 and negative flows stretch it downward.
  double low = 0.0;
  double high = 0.0;
  for (const DurationPoint& point : f.durationCurve) {
    low = std::min(low, point.flow);
    high = std::max(high, point.flow);
  }
  const ChartScale y = niceScale(low, high, 5, true);
  drawChartFrame(svg, area, x, y,
                 {"Load duration curve", "hours at or above the flow (h)", "flow (l/h)", {}});
  // Each flow holds from the hours of the flows above it to its own hours.
  Points points;
  // from holds the hours of the point before, so each flow runs level from there to its own hours;
  // e.g. 50 l/h at 2 h then 20 l/h at 5 h gives 50 from 0 to 2 h and 20 from 2 to 5 h.
  double from = 0.0;
  for (const DurationPoint& point : f.durationCurve) {
    // Points past the axis end are dropped; the last one drawn is cut at x.high by the min below.
    if (from >= x.high) break;
    points.push_back({area.xOf(x, from), area.yOf(y, point.flow)});
    points.push_back({area.xOf(x, std::min(point.hours, x.high)), area.yOf(y, point.flow)});
    from = point.hours;
  }
  drawLine(svg, points, kMainColour, "duration-curve");
  // The note appears only when the axis was cut short, giving the hours left out; e.g. 8760 − 300
  // = 8460 h.
  if (x.high < hours) {
    svg.text(area.x + area.width - 4, area.y + 14,
             "no flow in the other " + roundedText(hours - drawing, 0) + " h of " +
                 roundedText(hours, 0) + " h",
             {{"text-anchor", "end"}, {"font-size", "11"}});
  }
}

void drawLargestDay(SvgWriter& svg, const ProfileFigures& f) {
  const PlotArea area = plotInCell(1, 1);
  const ChartScale x = dayScale();
  const auto& drawn = f.largestDay.cumulativeLitres;
  // An empty day gives top 0 and no line.
  const double top = drawn.empty() ? 0.0 : *std::max_element(drawn.begin(), drawn.end());
  const ChartScale y = niceScale(0.0, top, 5, true);
  const std::string title =
      "Volume drawn on day " + std::to_string(f.largestDay.day) + ", the largest day";
  drawChartFrame(svg, area, x, y, {title, "hour of the day (h)", "volume drawn (l)", {}});
  Points points;
  // The curve starts at 0 litres at midnight; record r then ends at (r + 1) × step minutes, e.g.
  // the third value of a 15-minute step at 0.75 h.
  if (!drawn.empty()) points.push_back({area.xOf(x, 0.0), area.yOf(y, 0.0)});
  for (std::size_t record = 0; record < drawn.size(); ++record) {
    const double end = static_cast<double>((record + 1) * f.stepMinutes) / 60.0;
    points.push_back({area.xOf(x, end), area.yOf(y, drawn[record])});
  }
  drawLine(svg, points, kMainColour, "cumulative-day");
}

std::string namesLine(const StatsSummary& summary) {
  std::string names;
  for (const ProfileFigures& input : summary.inputs) {
    // Names join with " + " in input order.
    names += (names.empty() ? "" : " + ") + input.name;
  }
  const std::string count = " (" + std::to_string(summary.inputs.size()) + " profiles)";
  // Only a list of several inputs is shortened, so that " ..." and the count end the line at
  // kTitleCharacters; e.g. with 12 profiles the count takes 14 characters, the names keep 87, and
  // the line is 105 long.
  if (summary.inputs.size() > 1 && names.size() > kTitleCharacters) {
    names = names.substr(0, kTitleCharacters - count.size() - 4) + " ..." + count;
  }
  // The prefix depends only on whether there is a sum, not on the number of inputs.
  return (summary.sum ? "Sum of " : "Profile ") + names;
}

std::string figuresLine(const StatsSummary& summary, const ProfileFigures& f) {
  std::string line = "step " + std::to_string(f.stepMinutes) + " min, volume " +
                     roundedText(f.volumeLitres, 0) + " l (" + roundedText(f.meanDailyLitres, 0) +
                     " l/day), peak flow " + roundedText(f.peakFlow, 1) + " l/h";
  if (summary.sum) {
    line += ", simultaneity ";
    // Simultaneity shows only for a sum, to three decimals, or as "not defined" when it has no
    // value.
    line += summary.simultaneity ? roundedText(summary.simultaneity, 3) : "not defined";
  }
  return line;
}

}  // namespace

std::string statsSvg(const StatsSummary& summary) {
  assert(!summary.inputs.empty());
  // Every chart shows the sum when there is one, otherwise the first input; further inputs without
  // a sum appear only in the title.
  const ProfileFigures& shown = summary.sum ? *summary.sum : summary.inputs.front();
  SvgWriter svg(kWidth, kHeight);
  // The group sets font and fill for all that follows, so elements need only override them; it is
  // closed before finish closes the svg element.
  svg.open("g",
           {{"font-family", "DejaVu Sans, Arial, Helvetica, sans-serif"}, {"fill", "#111111"}});
  // A white rectangle over the whole picture, so it reads the same on any background.
  svg.element("rect",
              {{"width", svgNumber(kWidth)}, {"height", svgNumber(kHeight)}, {"fill", "#ffffff"}});
  svg.text(20, 32, namesLine(summary), {{"class", "title"}, {"font-size", "18"}});
  svg.text(20, 56, figuresLine(summary, shown), {{"class", "subtitle"}, {"font-size", "13"}});
  drawMeanDay(svg, shown);
  drawMonths(svg, shown);
  drawDurationCurve(svg, shown);
  drawLargestDay(svg, shown);
  svg.close();
  return svg.finish();
}
