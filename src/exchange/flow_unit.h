// The flow units of exported files. Profiles hold litres per hour; kilograms take water as one
// kilogram per litre.
#pragma once

#include <optional>
#include <string_view>

#include "numbers/real48.h"

enum class FlowUnit { litresPerHour, litresPerMinute, litresPerSecond, kilogramsPerSecond };

// "l/h", "l/min", "l/s" or "kg/s"; nothing for any other text.
std::optional<FlowUnit> parseFlowUnit(std::string_view text);
// The unit as the user writes it: "l/h".
std::string_view unitText(FlowUnit unit);
// The unit in a column name: "l_per_h", "kg_per_s".
std::string_view unitColumnText(FlowUnit unit);
// A flow in litres per hour in the unit: its decimal (see decimalDouble) divided in doubles.
double flowInUnit(Real48 litresPerHour, FlowUnit unit);
