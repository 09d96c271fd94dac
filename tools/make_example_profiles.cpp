// Writes a deterministic set of example profiles, standard names and profile format, for
// trying the program out (`make run`) and for the benchmark. Installed as superpose-examples.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "example_set.h"
#include "tool_options.h"

int main(int argc, char** argv) {
  // Messages name the tool as it was started: make_example_profiles in the build folder,
  // superpose-examples once installed.
  const std::string name =
      argc > 0 ? std::filesystem::path(argv[0]).stem().string() : "superpose-examples";
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedToolOptions parsed = parseToolOptions(args);
  if (!parsed.options) {
    std::cerr << name << ": " << parsed.error << '\n' << toolUsage(name);
    return 2;
  }
  if (parsed.options->help) {
    std::cout << toolHelp(name);
    return 0;
  }
  const std::string failure = writeExampleSet(*parsed.options);
  if (!failure.empty()) {
    std::cerr << name << ": " << failure << '\n';
    return 1;
  }
  return 0;
}
