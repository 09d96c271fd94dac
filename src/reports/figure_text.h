// Figures as text for reading: rounded half away from zero, as a spreadsheet shows them.
#pragma once

#include <optional>
#include <string>

#include "analysis/profile_figures.h"

// x rounded to `decimals` places (0 to 9), half away from zero, after x is taken to 15
// significant digits (so 0.15 shows as 0.2 with one place, as in a spreadsheet). No minus sign
// on a value that rounds to zero. "-" for a missing value or one that is not finite.
std::string roundedText(std::optional<double> x, int decimals);

// As roundedText, without trailing zeros after the point (and without a point left alone).
std::string shortText(std::optional<double> x, int decimals);

// "day hh:mm", e.g. "2 07:00"; "-" when missing.
std::string dayTimeText(const std::optional<RecordTime>& time);
