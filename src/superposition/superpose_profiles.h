// The pass that adds the inputs record by record into the output profile.
#pragma once

#include "dialogue/run_state.h"

void superposeProfiles(RunState& state);
