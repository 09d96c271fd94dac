// Starts the built program in a folder with scripted standard input, for end-to-end tests.
#pragma once

#include <string>

struct ProcessOutcome {
  std::string output;     // everything written to standard output, byte for byte
  int exitStatus = -1;    // the process's exit status
  bool timedOut = false;  // killed after the time limit
};

struct ProcessRequest {
  std::string program;        // path of the executable
  std::string workingFolder;  // the run's current directory
  std::string input;          // bytes given on standard input, which then ends
  double timeLimitSeconds = 60;
  // When >= 0: the break signal is sent once the output holds this many bytes (0: at once);
  // standard input is then left open, so the program waits at its prompts.
  long breakAfterOutputBytes = -1;
};

// Runs the program to its end. Standard error is not captured.
ProcessOutcome runProcess(const ProcessRequest& request);
