// What the program takes from its environment: the user's setting of the threads of the pass.
#pragma once

#include <optional>

namespace platform {

// The threads that the variable SUPERPOSE_THREADS asks the pass to use: 1 or 2. Nothing when it
// is not set, or set to anything else.
std::optional<int> passThreadsSetting();

// The same from the variable's text (nullptr: not set).
std::optional<int> passThreadsFromText(const char* text);

}  // namespace platform
