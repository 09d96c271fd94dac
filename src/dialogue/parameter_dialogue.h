// The dialogue that fixes time scale, input profiles and the output name, and creates it.
#pragma once

#include "dialogue/run_state.h"

void runParameterDialogue(RunState& state);
