// The command line: `superpose COMMAND [OPTIONS] INPUT...`, for scripts.
#pragma once

// Runs the command that the arguments name; returns the exit status: 0, 64 for a usage error,
// the program's failure code, or 255 for the break signal.
int runCommandLine(int argc, char** argv);
