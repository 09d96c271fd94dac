// Reading an input's records a block at a time: a quick loop over the records in the program's
// own forms, and the general reader, record by record, for everything else.
#include "superposition/input_block.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "numbers/small_quotients.h"
#include "profiles/record_scan.h"
#include "superposition/record_runs.h"

namespace {

std::uint64_t loadEight(const char* p) {
  std::uint64_t eight = 0;
  std::memcpy(&eight, p, 8);
  return eight;
}

// True for a whole flow below kWholeFlowsBelow, as the six-place records hold.
bool isWholeFlow(Real48 value) {
  return value.value > 0.0 && value.value < kWholeFlowsBelow &&
         static_cast<double>(static_cast<std::uint32_t>(value.value)) == value.value;
}

// Where the quick loop puts the records it takes, as entries: the non-zero ones, each with its
// record number.
class EntryCollector {
 public:
  EntryCollector(std::vector<BlockEntry>& entries, bool& wholeFlows)
      : entries_(entries), wholeFlows_(wholeFlows) {}
  // A record of six places; always taken.
  void sixPlaces(std::uint32_t record, std::uint32_t digits) {
    if (digits != 0) entries_.push_back({record, Real48{static_cast<double>(digits)}});
  }
  // Takes what it can of a run of six-place records at `p`, of at most `most` records: a few
  // groups of four at a time, their non-zero records then put into the entries.
  std::uint32_t sixPlaceRun(const char* p, const char* end, std::uint32_t record,
                            std::uint32_t most) {
    constexpr std::uint32_t kGroupsAtOnce = 16;
    std::uint32_t flows[4 * kGroupsAtOnce];
    const std::uint32_t taken = takeSixPlaceRun(p, end, std::min(most, 4 * kGroupsAtOnce), flows);
    // Without a branch on each record: every one is written, and only a non-zero one kept.
    std::size_t kept = entries_.size();
    entries_.resize(kept + taken);
    BlockEntry* at = entries_.data();
    for (std::uint32_t k = 0; k < taken; ++k) {
      at[kept] = {record + k, Real48{static_cast<double>(flows[k])}};
      kept += flows[k] != 0 ? 1 : 0;
    }
    entries_.resize(kept);
    return taken;
  }
  // Any other record; true when taken.
  bool value(std::uint32_t record, Real48 value) {
    if (value.value != 0.0) {
      entries_.push_back({record, value});
      wholeFlows_ = wholeFlows_ && isWholeFlow(value);
    }
    return true;
  }

 private:
  std::vector<BlockEntry>& entries_;
  bool& wholeFlows_;
};

// Where the quick loop puts the records it takes, as flows: every record's, in the record's
// place. A record that is not a whole flow is not taken.
class FlowCollector {
 public:
  explicit FlowCollector(std::uint32_t* flows) : flows_(flows) {}
  void sixPlaces(std::uint32_t record, std::uint32_t digits) { flows_[record] = digits; }
  // Takes what it can of a run of six-place records at `p`, of at most `most` records.
  std::uint32_t sixPlaceRun(const char* p, const char* end, std::uint32_t record,
                            std::uint32_t most) {
    return takeSixPlaceRun(p, end, most, flows_ + record);
  }
  bool value(std::uint32_t record, Real48 value) {
    if (value.value != 0.0 && !isWholeFlow(value)) return false;
    flows_[record] = static_cast<std::uint32_t>(value.value);
    return true;
  }

 private:
  std::uint32_t* flows_;
};

// Takes records in the program's own forms while at least one whole record is buffered; stops
// at anything else, and at a record that the collector does not take. Zero records are left to
// the collector's defaults: entries have none, and the flows start as zeros. Returns the
// records taken; `next` is then just behind the last of them.
template <class Collector>
std::uint32_t takeOwnFormRecords(const char*& next, const char* end, std::uint32_t first,
                                 std::uint32_t limit, Collector collect) {
  const char* p = next;
  std::uint32_t record = first;
  while (record < limit && end - p >= 9) {
    // A stretch of six-place records, four at a time, where the processor can take them so:
    // short runs of zero records within it too. (Not where a record of tenths starts.)
    if (const std::uint32_t run =
            p[5] != '.' ? collect.sixPlaceRun(p, end, record, limit - record) : 0;
        run > 0) {
      p += std::size_t{8} * run;
      record += run;
      continue;
    }
    const std::uint64_t first8 = loadEight(p);
    if (first8 == kZeroRecordWord) {
      if (end - p < 16 || loadEight(p + 8) != kZeroRecordWord) {
        // A zero record alone, as often in a busy profile.
        p += 8;
        ++record;
        continue;
      }
      // A run of zero records, the most common of all: eight at a time, then one at a time up
      // to the next other record. Only as many as fit both the limit and the buffer, with a
      // byte to spare behind them (a record ends at its LF).
      const std::size_t fit =
          std::min<std::size_t>(limit - record, static_cast<std::size_t>(end - p - 1) / 8);
      const char* const runStart = p;
      const char* const runEnd = p + 8 * fit;
      if (runEnd - p >= 64) {
        // The first eight here, a longer run many at a time.
        const unsigned zeros = leadingZeroRecords(p);
        p += 8 * zeros;
        if (zeros == 8) p = skipZeroRecords(p, runEnd);
      }
      while (p != runEnd && loadEight(p) == kZeroRecordWord) p += 8;
      record += static_cast<std::uint32_t>((p - runStart) / 8);
      continue;
    }
    if (first8 == kZeroTenthsWord && p[8] == '\n') {
      // The zero record of tenths, as the profiles of a 60-minute step hold it.
      p += 9;
      ++record;
      continue;
    }
    std::uint32_t digits = 0;
    if (std::endian::native == std::endian::little && p[5] == '.') {
      // Tenths "  dddd.d" CR LF, as the profiles of a 60-minute step hold them.
      if (!tenthsDigits(first8, p[8], digits)) break;
      if (digits != 0 && !collect.value(record, realFromTenths(digits))) break;
      p += 9;
      ++record;
      continue;
    }
#ifdef SUPERPOSE_TWO_SIX_PLACE_RECORDS
    // Two six-place records at once, with a byte to spare behind them.
    std::uint32_t secondDigits = 0;
    if (end - p >= 17 && limit - record >= 2 && twoSixPlaceRecords(p, digits, secondDigits)) {
      collect.sixPlaces(record, digits);
      collect.sixPlaces(record + 1, secondDigits);
      p += 16;
      record += 2;
      continue;
    }
#endif
    if (std::endian::native == std::endian::little && sixPlaceDigits(first8, digits)) {
      // A whole flow in six places, the common non-zero record.
      collect.sixPlaces(record, digits);
      p += 8;
    } else {
      // "    0.0", tenths, and six places on a machine that loads words the other way round.
      ScannedRecord scanned;
      if (!scanZeroRecord(p, end, scanned) && !scanShortRecord(p, end, scanned)) break;
      if (scanned.value.value != 0.0 && !collect.value(record, scanned.value)) break;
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

// Reads the records, into `flows` while there are flows (see readInputBlock), then into
// `entries`; `flows` is null once the read has turned to entries, or never had flows.
BlockRead readRecords(PassInput& input, std::uint32_t limit, bool endsThePass,
                      std::vector<BlockEntry>& entries, std::uint32_t*& flows, bool& wholeFlows) {
  TextFile& file = input.file;
  // The records so far as entries, and the rest of the read too.
  auto turnToEntries = [&](std::uint32_t records) {
    appendFlowEntries(flows, records, entries);
    flows = nullptr;
  };
  std::uint32_t record = 0;
  while (record < limit) {
    if (!input.rotated && pendingFailure() == 0) {
      const char* next = file.bufferedBegin();
      std::uint32_t taken =
          flows != nullptr
              ? takeOwnFormRecords(next, file.bufferedEnd(), record, limit, FlowCollector(flows))
              : takeOwnFormRecords(next, file.bufferedEnd(), record, limit,
                                   EntryCollector(entries, wholeFlows));
      if (taken > 0) {
        file.takeUpTo(next);
        record += taken;
        // A further record in the buffer means this one was not at the end: test the last.
        if (endsThePass) {
          bool ended = passInputEnded(input);
          if (pendingFailure() != 0) {
            if (flows != nullptr) turnToEntries(record);
            return {record, BlockStop::endTestFailure};
          }
          if (ended) return {record, BlockStop::ended};
        }
        if (record == limit) break;
      }
    }
    Real48 value = readOneRecord(input);
    ++record;
    if (pendingFailure() != 0) {
      if (flows != nullptr) turnToEntries(record - 1);
      return {record, BlockStop::readFailure};
    }
    if (flows == nullptr || !FlowCollector(flows).value(record - 1, value)) {
      if (flows != nullptr) turnToEntries(record - 1);
      EntryCollector(entries, wholeFlows).value(record - 1, value);
    }
    if (endsThePass) {
      bool ended = passInputEnded(input);
      if (pendingFailure() != 0) {
        if (flows != nullptr) turnToEntries(record);
        return {record, BlockStop::endTestFailure};
      }
      if (ended) return {record, BlockStop::ended};
    }
  }
  return {record, BlockStop::full};
}

}  // namespace

void prefetchRecords(const PassInput& input, std::uint32_t records) {
  constexpr std::size_t kCacheLine = 64;
  const char* begin = input.file.bufferedBegin();
  const char* end = input.file.bufferedEnd();
  // The program's own records take eight characters.
  if (static_cast<std::size_t>(end - begin) / 8 > records) end = begin + std::size_t{8} * records;
  for (const char* p = begin; p < end; p += kCacheLine) __builtin_prefetch(p);
}

BlockRead readInputBlock(PassInput& input, std::uint32_t limit, bool endsThePass,
                         std::vector<BlockEntry>& entries, std::vector<std::uint32_t>* flows) {
  entries.clear();
  std::uint32_t* flowsAt = nullptr;
  if (flows != nullptr) {
    // Zero records leave their flow as it starts.
    flows->assign(limit, 0);
    flowsAt = flows->data();
  } else {
    entries.reserve(limit + 1);
  }
  bool wholeFlows = true;
  BlockRead read = readRecords(input, limit, endsThePass, entries, flowsAt, wholeFlows);
  read.wholeFlows = wholeFlows;
  read.asFlows = flowsAt != nullptr;
  entries.push_back({kNoRecord, Real48{}});
  return read;
}

void appendFlowEntries(const std::uint32_t* flows, std::uint32_t count,
                       std::vector<BlockEntry>& entries) {
  entries.reserve(entries.size() + count + 1);
  for (std::uint32_t record = 0; record < count; ++record) {
    if (flows[record] != 0) {
      entries.push_back({record, Real48{static_cast<double>(flows[record])}});
    }
  }
}
