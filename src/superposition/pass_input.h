// One input of the pass: its profile file, read from its beginning or rotated by whole records,
// so that a copy of a profile can draw its water some days later than another copy.
#pragma once

#include <cstdint>

#include "profiles/text_file.h"

struct PassInput {
  TextFile file;
  std::uint64_t size = 0;    // the file's size when opened; 0 for a pipe or a device
  bool regularFile = false;  // a pipe or a device may keep a read waiting
  // A rotated input starts at its record `firstRecord`, reads to its end and goes on from its
  // beginning until `recordCount` records are taken: one whole pass through the file.
  bool rotated = false;
  bool wrapped = false;
  std::int64_t recordCount = 0;
  std::int64_t recordsTaken = 0;
  std::int64_t firstRecord = 0;
  // Set when the pass asked for a record after the input had ended: it is shorter than the last.
  bool endedEarly = false;
  // The input's last block was busy, many of its records not zero: its next block is read as
  // flows, if the pass wants them (see readInputBlock). Its first block is read as entries.
  bool busy = false;
};

// Records the pass takes from the file until the end test says it has ended: at least one, as
// the pass reads a record before it tests for the end. Reads the file from where it stands.
// Failures: pending (106 for a record that is not a number, or the file system's code).
std::int64_t countPassRecords(TextFile& file);

// Rotates the open, unread input by `records` records: positive makes its draws happen later,
// the end of its length wrapping to the front. Reads it through to learn its length, then
// stands at the record that becomes the first. Failures: pending, as for reading.
void rotatePassInput(PassInput& input, std::int64_t records);

// The next record's value; a rotated input that has given all its records gives 0, as an
// input at its end does. Failures: pending.
inline Real48 takePassValue(PassInput& input) {
  if (!input.rotated) return readRecordValue(input.file);
  if (input.recordsTaken == input.recordCount) {
    input.endedEarly = true;
    return Real48{};
  }
  if (!input.wrapped && atFileEnd(input.file)) {
    seekTextFile(input.file, 0);
    input.wrapped = true;
  }
  ++input.recordsTaken;
  return readRecordValue(input.file);
}

// True when the input has no record left for the pass. Failures: pending (and true).
inline bool passInputEnded(PassInput& input) {
  if (!input.rotated) return atFileEnd(input.file);
  return input.recordsTaken == input.recordCount;
}
