// Whole console lines as the run writes them: each a write statement followed by the check.
#pragma once

#include <string_view>

#include "dialogue/run_state.h"
#include "failure/run_error.h"

// Writes the pieces and CR LF as one statement, hands it over on a terminal, then checks.
void writeConsoleLine(RunState& state, StopSite site, std::string_view first,
                      std::string_view second = {}, std::string_view third = {});
