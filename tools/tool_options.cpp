// Parses the options of the example-profile tool into ToolOptions; its usage and help texts.
#include "tool_options.h"

#include <charconv>

namespace {

// The whole text must parse. "12x", an empty text and values outside int fail. from_chars rejects
// a leading '+' but accepts '-'.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Stores one option's value; returns an error text or an empty one.
std::string applyOption(ToolOptions& options, std::string_view name, std::string_view value) {
  // Handled before the number parse, because a folder name is any non-empty text.
  if (name == "--folder") {
    if (value.empty()) return "--folder needs a folder name";
    options.folder = std::string(value);
    return {};
  }
  // A malformed value is reported before any range check, so "--years abc" asks for a whole
  // number.
  const std::optional<int> number = wholeNumber(value);
  if (!number) return std::string(name) + " needs a whole number, not '" + std::string(value) + "'";
  // A known option whose value is outside its range falls through to the final else. For example,
  // "--only 5" and "--copies 990" both fail there.
  if (name == "--years" && *number >= 1 && *number <= 100) {
    options.years = *number;
  } else if (name == "--copies" && *number >= 0 && *number <= kMaxCopies) {
    options.copies = *number;
  } else if (name == "--only" && (*number == 1 || *number == 6 || *number == 60)) {
    options.onlyStep = *number;
  } else {
    return std::string(name) + ": value out of range: " + std::string(value);
  }
  return {};
}

bool isKnown(std::string_view name) {
  // Must list exactly the names applyOption handles. "--help" is absent because it takes no value.
  return name == "--folder" || name == "--years" || name == "--copies" || name == "--only";
}

}  // namespace

ParsedToolOptions parseToolOptions(const std::vector<std::string_view>& args) {
  ToolOptions options;
  std::size_t i = 0;
  // A repeated option overwrites the earlier value. "--help" does not end the loop, so a bad
  // option after it still fails.
  while (i < args.size()) {
    const std::string_view name = args[i++];
    if (name == "--help") {
      options.help = true;
      continue;
    }
    if (!isKnown(name)) return {std::nullopt, "unknown option: " + std::string(name)};
    // A value-taking option given last, with nothing after it, ends here.
    if (i >= args.size()) return {std::nullopt, std::string(name) + " needs a value"};
    std::string error = applyOption(options, name, args[i++]);
    if (!error.empty()) return {std::nullopt, error};
  }
  // On success the error text is empty.
  return {options, {}};
}

std::string toolUsage(std::string_view programName) {
  return "usage: " + std::string(programName) +
         " [--folder DIR] [--years N] [--copies K] [--only 1|6|60]\n";
}

std::string toolHelp(std::string_view programName) {
  return toolUsage(programName) +
         "Writes example load profiles under their standard names (TTDHWVVV.txt) for the\n"
         "daily volumes 100, 200, 400, 800, 1600 and 3200 litres at the steps 1, 6 and 60\n"
         "minutes, then an empty file .complete. The same options give the same files.\n"
         "\n"
         "  --folder DIR   where to write them (made if missing; default: the current folder)\n"
         "  --years N      years per profile, 1 to 100 (default 1)\n"
         "  --copies K     K further volumes that are not 100 x a power of two: 300, 500, 600,\n"
         "                 700, 900, ... up to 99900 litres a day (0 to 989, default 0)\n"
         "  --only STEP    only the profiles of one step: 1, 6 or 60\n"
         "  --help         show this text and write nothing\n";
}
