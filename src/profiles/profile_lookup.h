// Whether a profile exists: a regular file of that name in the current directory, found
// regardless of letter case (an exact match preferred).
#pragma once

#include <string_view>

#include "profiles/standard_name.h"

// True when the profile exists; `foundName` then holds its name as it stands on disk, which is
// the name to open. A directory of that name, or nothing, gives false. Never fails the run.
bool profileExists(std::string_view name, FileNameText& foundName);
