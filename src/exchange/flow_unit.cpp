// Flow units: their names and the conversion from litres per hour.
#include "exchange/flow_unit.h"

#include <array>

#include "exchange/shortest_number.h"

namespace {

struct UnitEntry {
  FlowUnit unit;
  std::string_view text;
  std::string_view columnText;
  double perHour;  // how many of the unit's time spans make an hour
};

// In the order of FlowUnit, which indexes it.
constexpr std::array<UnitEntry, 4> kUnits = {{
    {FlowUnit::litresPerHour, "l/h", "l_per_h", 1.0},
    {FlowUnit::litresPerMinute, "l/min", "l_per_min", 60.0},
    {FlowUnit::litresPerSecond, "l/s", "l_per_s", 3600.0},
    {FlowUnit::kilogramsPerSecond, "kg/s", "kg_per_s", 3600.0},
}};

const UnitEntry& entryOf(FlowUnit unit) {
  return kUnits[static_cast<std::size_t>(unit)];
}

}  // namespace

std::optional<FlowUnit> parseFlowUnit(std::string_view text) {
  for (const UnitEntry& entry : kUnits) {
    if (entry.text == text) return entry.unit;
  }
  return std::nullopt;
}

std::string_view unitText(FlowUnit unit) {
  return entryOf(unit).text;
}

std::string_view unitColumnText(FlowUnit unit) {
  return entryOf(unit).columnText;
}

double flowInUnit(Real48 litresPerHour, FlowUnit unit) {
  return decimalDouble(litresPerHour) / entryOf(unit).perHour;
}
