// Writes a deterministic set of example profiles, standard names and profile format, for
// trying the program out (`make run`) and for the benchmark.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "example_set.h"
#include "tool_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedToolOptions parsed = parseToolOptions(args);
  if (!parsed.options) {
    std::cerr << "make_example_profiles: " << parsed.error << '\n' << kToolUsage;
    return 2;
  }
  const std::string failure = writeExampleSet(*parsed.options);
  if (!failure.empty()) {
    std::cerr << "make_example_profiles: " << failure << '\n';
    return 1;
  }
  return 0;
}
