// The figures as a table for reading: one column per input and one for their sum, one row per
// figure with its unit.
#pragma once

#include <string>

#include "analysis/profile_figures.h"

// The whole table with its heading and notes, each line ending in "\n".
std::string statsTable(const StatsSummary& summary);
