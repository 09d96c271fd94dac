// Starts the built program in a folder with scripted standard input, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ProcessOutcome {
  std::string output;     // everything written to standard output, byte for byte
  int exitStatus = -1;    // the process's exit status
  bool timedOut = false;  // killed after the time limit
};

struct ProcessRequest {
  std::string program;                 // path of the executable
  std::vector<std::string> arguments;  // after the program's name; none: the dialogue
  std::string workingFolder;           // the run's current directory
  std::string input;                   // bytes given on standard input, which then ends
  double timeLimitSeconds = 60;
  // When >= 0: the break signal is sent once the output holds this many bytes (0: at once);
  // standard input is then left open, so the program waits at its prompts.
  long breakAfterOutputBytes = -1;
  // When >= 0: the break signal is sent this many seconds after the start instead (for a run
  // that writes nothing to standard output until it ends).
  double breakAfterSeconds = -1;
  // Optional settings of the child for fault tests; the defaults leave it as it is.
  // When >= 0: the largest file the child may write; a write beyond it fails (no signal).
  long fileSizeLimitBytes = -1;
  // When >= 0: the number of file descriptors the child may hold; only 0, 1 and 2 are passed on.
  long openFilesLimit = -1;
  // When started by root: the child runs as the unprivileged user nobody (group nogroup, no
  // other groups), so file permissions apply to it.
  bool unprivileged = false;
  // When not empty: standard output goes to this file (e.g. /dev/full) and is not captured.
  std::string outputPath;
  // Standard output closed in the child: every write to it fails. Not captured either.
  bool closeStandardOutput = false;
  // When not empty: standard error goes to this file; otherwise it is the test's own.
  std::string errorPath;
  // Settings "NAME=value" added to the child's environment, or replacing one of the same name
  // (POSIX only, like the limits above).
  std::vector<std::string> environment;
};

// Runs the program to its end.
ProcessOutcome runProcess(const ProcessRequest& request);
