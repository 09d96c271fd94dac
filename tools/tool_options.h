// The command line of the example-profile tool: folder, years per file, extra volumes, one step.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ToolOptions {
  std::string folder = ".";
  int years = 1;
  int copies = 0;     // extra profiles under the names of further, non-standard volumes
  int onlyStep = 0;   // 0: every time step; otherwise 1, 6 or 60
  bool help = false;  // --help: print what the tool does and write nothing
};

struct ParsedToolOptions {
  std::optional<ToolOptions> options;  // empty on a bad command line
  std::string error;                   // what was wrong, when options is empty
};

// Reads the arguments after the program name. Unknown options, missing or malformed values,
// years outside 1..100, copies outside 0..kMaxCopies and steps other than 1, 6, 60 are errors.
// `--help` takes no value.
ParsedToolOptions parseToolOptions(const std::vector<std::string_view>& args);

// The most further volumes: they run from 300 to 99 900 litres a day, the largest volume whose
// file name still holds it in three digits of hectolitres (TTDHW999.txt).
inline constexpr int kMaxCopies = 989;

// The usage line under the name the tool was started by.
std::string toolUsage(std::string_view programName);

// The usage line and what the tool and each option do.
std::string toolHelp(std::string_view programName);
