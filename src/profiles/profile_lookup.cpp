// Whether a profile exists: a regular file of its name in the current directory, any letter case.
#include "profiles/profile_lookup.h"

#include "platform/file_system.h"

bool profileExists(std::string_view name, FileNameText& foundName) {
  std::optional<platform::PathText> found = platform::findRegularFileIgnoringCase(name);
  if (!found) return false;
  foundName.assign(found->chars);
  return true;
}
