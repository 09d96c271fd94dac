// Parses the options of make_example_profiles into ToolOptions.
#include "tool_options.h"

#include <charconv>

namespace {

std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Stores one option's value; returns an error text or an empty one.
std::string applyOption(ToolOptions& options, std::string_view name, std::string_view value) {
  if (name == "--folder") {
    if (value.empty()) return "--folder needs a folder name";
    options.folder = std::string(value);
    return {};
  }
  const std::optional<int> number = wholeNumber(value);
  if (!number) return std::string(name) + " needs a whole number, not '" + std::string(value) + "'";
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
  return name == "--folder" || name == "--years" || name == "--copies" || name == "--only";
}

}  // namespace

ParsedToolOptions parseToolOptions(const std::vector<std::string_view>& args) {
  ToolOptions options;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string_view name = args[i];
    if (!isKnown(name)) return {std::nullopt, "unknown option: " + std::string(name)};
    if (i + 1 >= args.size()) return {std::nullopt, std::string(name) + " needs a value"};
    std::string error = applyOption(options, name, args[i + 1]);
    if (!error.empty()) return {std::nullopt, error};
  }
  return {options, {}};
}
