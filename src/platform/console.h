// Standard input and output as the program sees them: raw bytes in, raw bytes out.
#pragma once

#include <cstddef>

#include "platform/file_system.h"

namespace platform {

// Once at start: puts standard output into binary mode where the platform has a text mode.
void setUpConsole();

// True when standard output is a terminal: then every write is handed over at once.
bool standardOutputIsTerminal();
// True when standard error is a terminal: then a progress display may be shown there.
bool standardErrorIsTerminal();

// Reads what standard input has, up to `capacity` bytes; count 0 is the end of the input.
// A read interrupted by the break signal returns count 0 and failure 0 with
// breakRequested() true; the caller checks for the break first.
IoResult readStandardInput(char* buffer, std::size_t capacity);

// Writes all bytes to standard output, waiting as long as it takes; a failure gives its code
// (101 for a full device). Returns early with 0 when the break signal arrives.
int writeStandardOutput(const char* bytes, std::size_t count);

// The stop report goes out this way: straight to standard output, failures ignored.
void writeStandardOutputUnbuffered(const char* bytes, std::size_t count);

}  // namespace platform
