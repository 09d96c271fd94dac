// The command line's failure messages and statuses.
#include "cli/command_failure.h"

#include "failure/run_error.h"

// A usage failure always exits with 64 and sets usage, so reportFailure adds the --help hint;
// failWith uses the failure code itself as the exit status, with no hint.
void failUsage(std::string message) {
  throw CommandFailure{kUsageStatus, std::move(message), true};
}

void failWith(std::uint16_t code, std::string message) {
  throw CommandFailure{code, std::move(message), false};
}

std::string describeFailureCode(std::uint16_t code) {
  switch (code) {
    case failure::kFileNotFound:
      return "no such file";
    case failure::kPathNotFound:
      return "no such folder";
    case failure::kTooManyOpenFiles:
      return "too many open files";
    case failure::kAccessDenied:
      return "access refused";
    case failure::kDiskWrite:
      return "disk full or not writable";
    case failure::kInvalidNumber:
      return "not a number";
    case failure::kOverflow:
      return "a sum beyond the range of numbers (about 1.7E38)";
    default:
      break;
  }
  // Codes 150 to 162 not named above are counted from 0, so 153 reads "device error 3"; any other
  // code reads "failure" and its number.
  if (code >= 150 && code <= 162) return "device error " + std::to_string(code - 150);
  return "failure " + std::to_string(code);
}

std::string fileFailureMessage(std::string_view name, std::uint16_t code) {
  return std::string(name) + ": " + describeFailureCode(code);
}
