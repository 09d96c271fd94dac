// The pass's reading: all inputs a block of records at a time, each input's non-zero values in
// record order, read ahead on a thread of its own while the pass adds the block before.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/thread_placement.h"
#include "superposition/input_block.h"
#include "superposition/whole_flow_sums.h"

// Where a block's reading first failed, in the order the pass takes its records: by record,
// then by input; input `inputCount` stands for the end test behind all inputs of the record.
struct BlockFailure {
  std::uint32_t record = kNoRecord;  // kNoRecord: none
  std::size_t input = 0;
  std::uint16_t code = 0;
};

struct PassBlock {
  std::uint32_t records = 0;  // as many as the last input gave
  bool endsThePass = false;   // the last input ended with the block's last record
  BlockFailure failure;
  std::uint64_t lastInputOffset = 0;             // how far the last input has been read, in bytes
  std::vector<std::vector<BlockEntry>> entries;  // each input's non-zero records, in order
  // Read as flows (see readInputBlock), when no observer takes the inputs' records: each
  // input's flow of every record, and whether its records are there rather than in its entries
  // (one byte each, as the two threads set them apart).
  bool asFlowsWanted = false;
  std::vector<std::vector<std::uint32_t>> flows;
  std::vector<std::uint8_t> asFlows;
  BlockFailure firstPartFailure;  // of the last and the first inputs, while read apart
  // Summed as whole flows, when asked for, in two parts: the inputs that the reading thread
  // read, and those that the pass's thread read.
  WholeFlowSums wholeFlows[2];
};

// The earlier of two failures in the order the pass takes the records.
BlockFailure earlierFailure(const BlockFailure& a, const BlockFailure& b);

// Puts the records of every input read as flows into its entries, for the pass to take the
// block value by value.
void turnFlowsToEntries(PassBlock& block);

// Reads the last input's records of the next block, which tell the block's length, and its
// failure into block.failure; starts the first part's whole-flow sums with it, counted in `units`.
void readLastInputBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
                        PassBlock& block, FlowUnits& units);

// How an input's text is brought into the cache: asked for while the input before is read (on
// two threads, whose long blocks let an input's buffer leave the cache before its turn), or
// left to the reading itself (one thread's short blocks find it still there: without the asking,
// a six-minute year of 14 inputs took about 0.99x its time, 41 pairs in either order).
enum class FetchAhead { ask, leave };

// Reads the block's records of inputs [first, last), each only up to `failure`; a failure found
// becomes `failure`. Adds each input to the whole-flow sums `sums`, counted in `units`.
void readInputsBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::size_t first,
                     std::size_t last, PassBlock& block, BlockFailure& failure, FlowUnits& units,
                     WholeFlowSums& sums, FetchAhead fetchAhead);

// Hands out a block's inputs [first, end) to the threads that read them, a few at a time and in
// input order, so that neither thread waits while inputs are left for the other: the two read
// at different speeds, and the pass's thread comes to the block only once it has added the one
// before. Each input is handed out once.
class InputClaims {
 public:
  struct Range {
    std::size_t first = 0;
    std::size_t last = 0;  // past the end; first == last: none left
  };
  // Starts handing out [first, end), `size` inputs at a time. Not while a thread claims.
  void reset(std::size_t first, std::size_t end, std::size_t size);
  Range claim();

 private:
  std::atomic<std::size_t> next_{0};
  std::size_t end_ = 0;
  std::size_t size_ = 1;
};

// Reads the block's records of the inputs that `claims` hands out, as readInputsBlock does,
// until none are left; each input is read only up to `failure`, the first failure among the
// inputs this thread read.
void readClaimedInputsBlock(std::vector<std::unique_ptr<PassInput>>& inputs, InputClaims& claims,
                            PassBlock& block, BlockFailure& failure, FlowUnits& units,
                            WholeFlowSums& sums);

// Reads the next block of every input, exactly as far as the record-by-record pass would read
// them: the last input first, for the block's length, then the others in order, each only up to
// the first failure so far. A failure is recorded in the block; the break signal stops the run.
// A block read without failure is handed, input by input, to the observer that takes its
// inputs' records (none: nullptr). The block is also summed as whole flows, counted in `units`.
void readPassBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
                   PassBlock& block, RecordObserver* inputRecordsObserver, FlowUnits& units);

// How long a thread spins at a hand-over before it sleeps, waiting for the other thread. Two
// threads read ahead only on long inputs, whose blocks come every half millisecond or so: a
// thread woken from sleep took tens of microseconds to run again at every hand-over, more than
// the spinning costs (a one-minute year of 14 inputs took 0.85x its time spinning up to 1 ms
// rather than 50 us on one thread only, `stats` on it 0.85x). A spin that runs out halves the
// next one, and one that ends in time gives the next the whole millisecond again: where the
// other thread cannot run meanwhile (both held to one core), the spins soon stop.
class HandOverSpin {
 public:
  static constexpr std::chrono::microseconds kLongest{1000};
  std::chrono::microseconds limit() const { return limit_; }
  void ended(bool inTime) { limit_ = inTime ? kLongest : limit_ / 2; }

 private:
  std::chrono::microseconds limit_ = kLongest;
};

// Hands out the pass's blocks in order. With `aheadOnThread`, a thread reads the next block
// while the pass works on the one before; it reads nothing after a block that ends the pass or
// holds a failure. From three inputs on, the pass's thread reads a part of each block's inputs
// itself, beside the reading thread. Without an observer of the inputs' records, the two threads
// claim the inputs as they go (InputClaims), which keeps both busy; with one, the reading thread
// reads the first two thirds and the pass the rest, and each thread hands the records it
// read to the observer. The inputs belong to the reader until it is destroyed, which stops its
// thread. Each block is also summed as whole flows, its year's units counted at the place last
// told (setPlace).
class BlockReader {
 public:
  BlockReader(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
              bool aheadOnThread, RecordObserver* inputRecordsObserver);
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // The next block, the caller's until the next call. A stop met while reading it (the break
  // signal) is thrown here.
  PassBlock& next();

  // The last place of the year's litres so far, the likely one for the blocks still to come
  // (0: none yet).
  void setPlace(double place) { place_.store(place, std::memory_order_relaxed); }

 private:
  // A slot's block: free for the thread, its last input read, read by the thread, whole.
  enum class SlotState { free, lastInputRead, read, whole };

  void readBlock(PassBlock& block);
  // Waits until the slot is in one of the states; false when the reader is stopping.
  bool waitFor(std::size_t slot, SlotState state, SlotState orState);
  void setState(std::size_t slot, SlotState state);
  // Inside a catch: hands the stop met while reading the slot's block over to the pass.
  void handOverStop(std::size_t slot);
  // Whether the two threads claim a block's inputs as they go: without an observer of the inputs'
  // records, which takes each thread's inputs in one part.
  bool claimed() const { return inputRecordsObserver_ == nullptr; }
  std::size_t claimSize() const;
  // Otherwise the thread reads inputs [0, firstPartEnd()), and the last; the pass the others.
  std::size_t firstPartEnd() const;
  void readAhead();
  // The thread's reading when the two threads claim the inputs.
  void readAheadClaimed();

  std::vector<std::unique_ptr<PassInput>>& inputs_;
  std::uint32_t blockRecords_;
  bool aheadOnThread_;
  bool shared_;  // the pass's thread reads a part of each block
  RecordObserver* inputRecordsObserver_;
  FlowUnits units_;      // the reading thread's own
  FlowUnits passUnits_;  // the pass's thread's own, for its part
  std::atomic<double> place_{0.0};
  PassBlock blocks_[2];
  InputClaims claims_[2];  // each block's inputs but the last, when claimed
  // Set under the mutex; atomic, as a waiting thread first watches them without it.
  std::atomic<SlotState> states_[2]{SlotState::free, SlotState::free};
  std::exception_ptr stops_[2];
  std::size_t current_ = 0;
  bool handedOut_ = false;
  std::atomic<bool> stopping_{false};
  HandOverSpin passSpin_;    // the pass's thread's
  HandOverSpin readerSpin_;  // the reading thread's
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
  // The reading thread and the pass's each on a processor of its own, while the thread reads.
  std::optional<platform::ThreadsApart> apart_;
};
