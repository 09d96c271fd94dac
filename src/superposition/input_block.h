// One input's share of a block of the pass: its records read ahead, in order, as the record
// index and value of each non-zero one. Most records of a profile are zero and cost no entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "superposition/pass_input.h"
#include "superposition/pass_observer.h"

// A non-zero record: its number within the block, from 0, and its value.
using BlockEntry = InputRecord;

// How reading an input's records for a block ended.
enum class BlockStop {
  full,            // all records asked for were read
  ended,           // the input ended the pass: its end test was true after the last record read
  readFailure,     // reading record `count - 1` failed; the failure is pending
  endTestFailure,  // the end test after record `count - 1` failed; the failure is pending
};

// Whole flows below this: a record's sum over at most this many inputs stays below 2^40, as
// does every partial sum on the way, and the real type holds them all exactly.
inline constexpr std::uint32_t kWholeFlowsBelow = std::uint32_t{1} << 20;

struct BlockRead {
  std::uint32_t count = 0;  // records read, a failing one included
  BlockStop stop = BlockStop::full;
  bool wholeFlows = true;  // every non-zero record was a whole flow below kWholeFlowsBelow
  bool asFlows = false;    // the records are in the flows, the entries hold none (see below)
};

// Reads up to `limit` records of `input` exactly as the pass reads them one at a time, and
// puts the non-zero ones into `entries` (emptied first), followed by an entry whose record is
// kNoRecord. With `endsThePass` (the last input), the end test follows every record, and a true
// one ends the read. Records in the program's own forms are taken by a quick loop; everything
// else, and every record of a rotated input, goes through the general reader.
//
// Given `flows`, the records are put there instead, as long as every one is a whole flow below
// kWholeFlowsBelow: `flows` then holds the flow of each of the `count` records, 0 for a zero
// record, the entries hold only the end entry, and BlockRead::asFlows says so. Most profiles
// hold nothing else, and a record's flow costs one store, where an entry costs sixteen bytes
// and a test. The first record that is not such a flow, or that fails, turns the read to
// entries: those of the records read so far, then the others as above.
BlockRead readInputBlock(PassInput& input, std::uint32_t limit, bool endsThePass,
                         std::vector<BlockEntry>& entries,
                         std::vector<std::uint32_t>* flows = nullptr);

// Appends the entries of the non-zero ones among `count` records' flows, the first being
// record 0 of the block.
void appendFlowEntries(const std::uint32_t* flows, std::uint32_t count,
                       std::vector<BlockEntry>& entries);

inline constexpr std::uint32_t kNoRecord = 0xFFFFFFFF;

// Asks the processor to fetch the buffered text of the input's next `records` records (at most
// the buffer's) into its cache, while another input is read: the block reads the inputs in
// turn, and an input's buffer has mostly left the cache by the time its turn comes again.
void prefetchRecords(const PassInput& input, std::uint32_t records);
