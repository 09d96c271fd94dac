// Reading an input's records a block at a time: a quick loop over the records in the program's
// own forms, and the general reader, record by record, for everything else.
#include "superposition/input_block.h"

#include <cstring>

#include "profiles/record_scan.h"

namespace {

// Takes records in the program's own forms while at least one whole record is buffered; stops
// at anything else. Returns the records taken; `next` is then just behind the last of them.
std::uint32_t takeOwnFormRecords(const char*& next, const char* end, std::uint32_t first,
                                 std::uint32_t limit, std::vector<BlockEntry>& entries) {
  constexpr std::uint64_t kZero6 = eightCharacters("     0\r\n");
  constexpr std::uint64_t kZero7 = eightCharacters("    0.0\r");
  const char* p = next;
  std::uint32_t record = first;
  while (record < limit && end - p >= 9) {
    // Runs of zero records, the most common of all, four at a time.
    if (limit - record >= 4 && end - p >= 33) {
      std::uint64_t four[4];
      std::memcpy(four, p, 32);
      if (((four[0] ^ kZero6) | (four[1] ^ kZero6) | (four[2] ^ kZero6) | (four[3] ^ kZero6)) ==
          0) {
        p += 32;
        record += 4;
        continue;
      }
    }
    std::uint64_t first8 = 0;
    std::memcpy(&first8, p, 8);
    if (first8 == kZero6) {
      p += 8;
    } else if (first8 == kZero7 && p[8] == '\n') {
      p += 9;
    } else {
      ScannedRecord scanned;
      if (!scanShortRecord(p, end, scanned)) break;
      if (scanned.value.value != 0.0) entries.push_back({record, scanned.value});
      p = scanned.next;
    }
    ++record;
  }
  next = p;
  return record - first;
}

// One record the general way, as the record-by-record pass reads it. Failures: pending.
Real48 readOneRecord(PassInput& input) {
  if (input.rotated) return takePassValue(input);
  if (takeZeroRecord(input.file)) return Real48{};
  // Only here, off the common path, can an input be found to have ended already.
  if (atFileEnd(input.file)) input.endedEarly = true;
  return readRecordValueInGeneral(input.file);
}

BlockRead readRecords(PassInput& input, std::uint32_t limit, bool endsThePass,
                      std::vector<BlockEntry>& entries) {
  TextFile& file = input.file;
  std::uint32_t record = 0;
  while (record < limit) {
    if (!input.rotated && pendingFailure() == 0) {
      const char* next = file.bufferedBegin();
      std::uint32_t taken = takeOwnFormRecords(next, file.bufferedEnd(), record, limit, entries);
      if (taken > 0) {
        file.takeUpTo(next);
        record += taken;
        // A further record in the buffer means this one was not at the end: test the last.
        if (endsThePass) {
          bool ended = passInputEnded(input);
          if (pendingFailure() != 0) return {record, BlockStop::endTestFailure};
          if (ended) return {record, BlockStop::ended};
        }
        if (record == limit) break;
      }
    }
    Real48 value = readOneRecord(input);
    ++record;
    if (pendingFailure() != 0) return {record, BlockStop::readFailure};
    if (value.value != 0.0) entries.push_back({record - 1, value});
    if (endsThePass) {
      bool ended = passInputEnded(input);
      if (pendingFailure() != 0) return {record, BlockStop::endTestFailure};
      if (ended) return {record, BlockStop::ended};
    }
  }
  return {record, BlockStop::full};
}

}  // namespace

BlockRead readInputBlock(PassInput& input, std::uint32_t limit, bool endsThePass,
                         std::vector<BlockEntry>& entries) {
  entries.clear();
  BlockRead read = readRecords(input, limit, endsThePass, entries);
  entries.push_back({kNoRecord, Real48{}});
  return read;
}
