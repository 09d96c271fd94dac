// What the POSIX files of the platform layer share: the program's code for a system error, the
// rule for interrupted calls, and name splitting. Included only by src/platform/*_posix.cpp.
#pragma once

#include <string_view>

#include "platform/file_system.h"

namespace platform::posix {

enum class Direction { reading, writing };

// The program's failure code for an errno: a DOS code where one fits, a device error for a
// failing device, and 162 (general failure) for every other error. Never 0 and never 255.
int failureCode(int error, Direction direction);

// True when an interrupted call is to be made again: always, unless the break came.
bool retryAfter(int error);

// Copies `text` into `path` (NUL-terminated); false when it does not fit.
bool copyPath(std::string_view text, PathText& path);

// Splits a name into its folder ("." when it has none, "/" for the root) and its last part.
void splitName(std::string_view name, PathText& folder, std::string_view& base);

}  // namespace platform::posix
