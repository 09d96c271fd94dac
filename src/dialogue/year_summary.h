// The closing report: the year's load in litres, the daily total, the new file, the wait.
#pragma once

#include "dialogue/run_state.h"

void reportYearSummary(RunState& state);
