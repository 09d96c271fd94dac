// Rotating an input: its length in records and the place of its new first record.
#include "superposition/pass_input.h"

std::int64_t countPassRecords(TextFile& file) {
  std::int64_t count = 0;
  do {
    readRecordValue(file);
    ++count;
  } while (!atFileEnd(file) && pendingFailure() == 0);
  return count;
}

void rotatePassInput(PassInput& input, std::int64_t records) {
  TextFile& file = input.file;
  std::int64_t count = countPassRecords(file);
  seekTextFile(file, 0);
  if (pendingFailure() != 0) return;
  // Output record i takes input record (i - records) mod count.
  std::int64_t first = ((-records) % count + count) % count;
  for (std::int64_t skipped = 0; skipped < first && pendingFailure() == 0; ++skipped) {
    readRecordValue(file);
  }
  input.rotated = first != 0;
  input.wrapped = false;
  input.recordCount = count;
  input.recordsTaken = 0;
  input.firstRecord = first;
}
