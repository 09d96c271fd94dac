// The console's break signal (Ctrl-C, Ctrl-Break, and on POSIX also SIGTERM and SIGHUP).
// The handler only raises a flag; the run notices it at its next console or file operation
// and at every record of the pass, and ends with exit status 255.
#pragma once

namespace platform {

void installBreakHandling();
// Gives the platform's own handling back; part of the exit steps.
void removeBreakHandling();
bool breakRequested();

}  // namespace platform
