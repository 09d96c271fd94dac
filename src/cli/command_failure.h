// How a command fails: one line on standard error that names what failed, and an exit status:
// 64 for a usage error, otherwise the program's failure code, 255 for the break signal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kUsageStatus = 64;
inline constexpr int kBreakStatus = 255;

// Thrown by a command; the command line prints the message and ends with the status.
struct CommandFailure {
  int exitStatus = 0;
  std::string message;  // without the leading "superpose: "; empty for the break signal
  bool usage = false;   // a usage error also points to the command's --help
};

[[noreturn]] void failUsage(std::string message);
[[noreturn]] void failWith(std::uint16_t code, std::string message);

// What a failure code means, in a few words: "no such file", "access refused", ...
std::string describeFailureCode(std::uint16_t code);

// `name`: <what the code means>, as one message.
std::string fileFailureMessage(std::string_view name, std::uint16_t code);
