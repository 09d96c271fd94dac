// The calendar of exported files: a start date typed as YYYY-MM-DD, and the local date and time
// of a step's start in ISO 8601, without a zone and without daylight saving.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/bounded_text.h"

using DateTimeText = BoundedText<32>;

// A real day of the years 0001 to 9999 written as YYYY-MM-DD ("2024-02-29"); nothing for any
// other text ("2023-02-29", "2025-1-01", "2025-13-01").
std::optional<std::chrono::sys_days> parseStartDate(std::string_view text);

// The date and time `seconds` (not negative) after the start of the start day:
// "2025-01-01T00:06:00".
DateTimeText localDateTime(std::chrono::sys_days start, std::int64_t seconds);
