// The closing report: the year's load in litres, the daily total, the new file, the wait.
#pragma once

#include "run/run_state.h"

void reportYearSummary(RunState& state);
