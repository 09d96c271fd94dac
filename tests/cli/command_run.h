// Runs `superpose` with arguments in a scratch folder, for the command line's end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

struct CommandOutcome {
  std::string output;  // standard output
  std::string errors;  // standard error
  int exitStatus = -1;
  bool timedOut = false;
};

struct CommandOptions {
  double breakAfterSeconds = -1;
  bool unprivileged = false;
  long fileSizeLimitBytes = -1;  // when >= 0: the largest file the program may write
  long openFilesLimit = -1;      // when >= 0: the most descriptors the program may hold
};

CommandOutcome runCommand(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                          const CommandOptions& options = {});
