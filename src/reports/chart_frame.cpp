// Round tick values and the lines and labels of a chart's frame.
#include "reports/chart_frame.h"

#include <cmath>

#include "reports/figure_text.h"

namespace {

constexpr const char* kAxisColour = "#333333";
constexpr const char* kGridColour = "#dddddd";

// 1, 2 or 5 times a power of ten, the smallest at least `raw`.
double roundStep(double raw) {
  // raw must be positive and finite. power is the largest power of ten not above raw, and the
  // first of 1, 2, 5 and 10 times it that reaches raw is taken. The tolerance lets a raw value
  // that is off by rounding still take the round step equal to it.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= raw * (1 - 1e-12)) return factor * power;
  }
  return 10.0 * power;
}

// Shows a tick value with as few decimals as its step needs.
std::string tickText(double value, double step) {
  // Step 0.2 needs one decimal and 0.05 needs two. The small offset keeps an exact power such as
  // 0.1 at one decimal instead of two.
  int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  return shortText(value, decimals);
}

}  // namespace

ChartScale niceScale(double low, double high, int wanted, bool roundEnds) {
  if (!(high > low)) high = low + 1.0;
  // With low 0, high 230 and wanted 5, raw is 46: 10 and 20 fall short, so the step is 50.
  const double step = roundStep((high - low) / wanted);
  ChartScale scale{low, high, {}};
  if (roundEnds) {
    // Continuing the example, the ends become 0 and 250. The offsets keep an end that already lies
    // on a tick from moving a whole step out.
    scale.low = std::floor(low / step + 1e-9) * step;
    scale.high = std::ceil(high / step - 1e-9) * step;
  }
  // Ticks are the multiples of step inside the range, each computed as index times step so that
  // errors do not add up. Without roundEnds, the ends may lie between ticks.
  const auto first = static_cast<long long>(std::ceil(scale.low / step - 1e-9));
  const auto last = static_cast<long long>(std::floor(scale.high / step + 1e-9));
  for (long long i = first; i <= last; ++i) scale.ticks.push_back(static_cast<double>(i) * step);
  return scale;
}

ChartScale dayScale() {
  return {0.0, 24.0, {0, 3, 6, 9, 12, 15, 18, 21, 24}};
}

double PlotArea::xOf(const ChartScale& scale, double value) const {
  return x + (value - scale.low) / (scale.high - scale.low) * width;
}

double PlotArea::yOf(const ChartScale& scale, double value) const {
  // SVG y grows downward, so scale.low maps to the area's bottom edge.
  return y + height - (value - scale.low) / (scale.high - scale.low) * height;
}

void drawChartFrame(SvgWriter& svg, const PlotArea& area, const ChartScale& x, const ChartScale& y,
                    const ChartLabels& labels) {
  const double bottom = area.y + area.height;
  const double right = area.x + area.width;
  // The tick spacing chooses the label decimals. With fewer than two ticks, whole numbers are
  // shown.
  const double yStep = y.ticks.size() > 1 ? y.ticks[1] - y.ticks[0] : 1.0;
  const double xStep = x.ticks.size() > 1 ? x.ticks[1] - x.ticks[0] : 1.0;
  // Text inside inherits the group's fill colour and font size.
  svg.open("g", {{"class", "frame"}, {"font-size", "11"}, {"fill", kAxisColour}});
  for (double tick : y.ticks) {
    const double ty = area.yOf(y, tick);
    svg.element("line", {{"x1", svgNumber(area.x)},
                         {"y1", svgNumber(ty)},
                         {"x2", svgNumber(right)},
                         {"y2", svgNumber(ty)},
                         {"stroke", kGridColour}});
    svg.element("line", {{"x1", svgNumber(area.x - 5)},
                         {"y1", svgNumber(ty)},
                         {"x2", svgNumber(area.x)},
                         {"y2", svgNumber(ty)},
                         {"stroke", kAxisColour}});
    svg.text(area.x - 8, ty + 4, tickText(tick, yStep), {{"text-anchor", "end"}});
  }
  for (double tick : x.ticks) {
    const double tx = area.xOf(x, tick);
    svg.element("line", {{"x1", svgNumber(tx)},
                         {"y1", svgNumber(bottom)},
                         {"x2", svgNumber(tx)},
                         {"y2", svgNumber(bottom + 5)},
                         {"stroke", kAxisColour}});
    const std::string text = labels.xTickText ? labels.xTickText(tick) : tickText(tick, xStep);
    svg.text(tx, bottom + 18, text, {{"text-anchor", "middle"}});
  }
  svg.element("polyline",
              {{"class", "axes"},
               {"points", pointsText({{area.x, area.y}, {area.x, bottom}, {right, bottom}})},
               {"fill", "none"},
               {"stroke", kAxisColour}});
  svg.text(area.x + area.width / 2, bottom + 38, labels.xTitle,
           {{"text-anchor", "middle"}, {"font-size", "12"}});
  const double yTitleX = area.x - 52;
  const double yTitleY = area.y + area.height / 2;
  // The rotation turns the title about its own anchor, so it reads upward beside the y axis.
  svg.text(yTitleX, yTitleY, labels.yTitle,
           {{"text-anchor", "middle"},
            {"font-size", "12"},
            {"transform", "rotate(-90 " + svgNumber(yTitleX) + " " + svgNumber(yTitleY) + ")"}});
  svg.text(area.x, area.y - 12, labels.title, {{"font-size", "14"}, {"font-weight", "bold"}});
  svg.close();
}

// An empty list gives an empty string.
std::string pointsText(const std::vector<std::pair<double, double>>& points) {
  std::string text;
  for (const auto& [px, py] : points) {
    if (!text.empty()) text += ' ';
    text += svgNumber(px) + ',' + svgNumber(py);
  }
  return text;
}
