// The run from its first console line to its end; returns the process's exit status.
#pragma once

// 0 after a normal run, the failure code after a stop, 255 after the break signal.
int runProgram();
