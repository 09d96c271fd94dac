// The environment's settings, read with the standard library on every system.
#include "platform/environment.h"

#include <cstdlib>
#include <string_view>

namespace platform {

std::optional<int> passThreadsFromText(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view value(text);
  if (value == "1") return 1;
  if (value == "2") return 2;
  return std::nullopt;
}

std::optional<int> passThreadsSetting() {
  // Read before the pass starts a thread: nothing changes the environment meanwhile.
  return passThreadsFromText(std::getenv("SUPERPOSE_THREADS"));  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace platform
