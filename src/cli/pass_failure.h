// Failures met while the inputs are read or the pass runs, as messages that name the file and,
// for a bad record, its line and text.
#pragma once

#include <cstddef>
#include <string>

#include "cli/input_options.h"
#include "superposition/superposition.h"

// Turns the pending failure of reading input `index` into a CommandFailure: a record that is
// not a number is shown with its line (`name:1234: "12,5" is not a number`).
[[noreturn]] void failReadingInput(const Superposition& engine, const JobInputs& job,
                                   std::size_t index);

// Runs the pass; a stop becomes a CommandFailure (the break: status 255 and no message). The
// output, if any, is then left unwritten by the caller's discard.
void runCommandPass(Superposition& engine, const JobInputs& job, const std::string& outputName,
                    PassObserver& observer, RecordObserver* recordObserver = nullptr);

// The year's litres after the pass; beyond the real type: CommandFailure with code 205.
Real48 commandYearLoad(const Superposition& engine);

// The day (from 1) and time "hh:mm" at which record `index` (from 0) of a profile starts.
std::string recordTimeText(std::int64_t index, std::int16_t step);
