// The figures as JSON for programs: numbers unrounded, missing figures null. The keys are
// stable once released: new keys may come, none is renamed or dropped.
#pragma once

#include <string>

#include "analysis/profile_figures.h"

// {"inputs": [PROFILE, ...], "sum": PROFILE or null, "simultaneity": number or null,
//  "cold_c": C, "hot_c": C}, pretty-printed, ending in "\n".
std::string statsJson(const StatsSummary& summary);
