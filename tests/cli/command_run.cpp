// The command line's runs: arguments in, standard output and error captured apart.
#include "cli/command_run.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Runs the program in the folder with standard error sent to a temporary file. Then it reads that
// file back whole, deletes it, and returns standard output, standard error, the exit status and
// the timeout flag.
CommandOutcome runCommand(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                          const CommandOptions& options) {
  static std::atomic<int> counter{0};
  // The clock stamp keeps file names apart across test runs. The atomic counter keeps them apart
  // across calls within one process, even when those calls run at once.
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // Outside the scratch folder, so that the folder holds only what the program left.
  fs::path errorFile = fs::temp_directory_path() / ("superpose-stderr-" + std::to_string(stamp) +
                                                    "-" + std::to_string(counter++));
  ProcessRequest request;
  request.program = SUPERPOSE_EXECUTABLE;
  request.workingFolder = folder.path().string();
  request.arguments = arguments;
  request.errorPath = errorFile.string();
  request.breakAfterSeconds = options.breakAfterSeconds;
  request.unprivileged = options.unprivileged;
  request.fileSizeLimitBytes = options.fileSizeLimitBytes;
  request.openFilesLimit = options.openFilesLimit;
  ProcessOutcome outcome = runProcess(request);
  std::ifstream in(errorFile, std::ios::binary);
  std::ostringstream errors;
  errors << in.rdbuf();
  in.close();
  std::error_code ignored;
  // The error_code overload makes removing a file that is missing a silent no-op rather than an
  // exception.
  fs::remove(errorFile, ignored);
  return {outcome.output, errors.str(), outcome.exitStatus, outcome.timedOut};
}
