// A chart's frame in an SVG picture: the plot area, its two scales with round tick values,
// the axes with ticks, tick labels, axis titles with units, and the chart's title.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reports/svg_writer.h"

// A scale from data values to a length along an axis.
struct ChartScale {
  double low = 0.0;
  double high = 1.0;  // above low
  std::vector<double> ticks;
};

// From low to high (high > low after widening an empty range) with ticks at 1, 2 or 5 times a
// power of ten, about `wanted` of them. When `roundEnds`, the ends move out to ticks.
ChartScale niceScale(double low, double high, int wanted, bool roundEnds);
// The hours of a day, 0 to 24, a tick every 3 hours.
ChartScale dayScale();

struct PlotArea {
  double x = 0.0;  // left edge
  double y = 0.0;  // top edge
  double width = 0.0;
  double height = 0.0;

  double xOf(const ChartScale& scale, double value) const;
  double yOf(const ChartScale& scale, double value) const;
};

struct ChartLabels {
  std::string title;
  std::string xTitle;  // with its unit, e.g. "hour of the day (h)"
  std::string yTitle;
  // The tick label of an x value; the default shows the value.
  std::function<std::string(double)> xTickText;
};

// Draws the frame, the grid lines at the y ticks, both axes' ticks and labels, and the titles.
void drawChartFrame(SvgWriter& svg, const PlotArea& area, const ChartScale& x, const ChartScale& y,
                    const ChartLabels& labels);

// "x1,y1 x2,y2 ..." of points already in picture coordinates.
std::string pointsText(const std::vector<std::pair<double, double>>& points);
