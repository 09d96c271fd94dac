// The pass's blocks: read in the order of the record-by-record pass, and read ahead on a second
// thread.
#include "superposition/block_reader.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "failure/run_error.h"

namespace {

// Takes the thread's pending failure over into `failure`.
void takeFailure(BlockFailure& failure, std::uint32_t record, std::size_t input) {
  failure = {record, input, pendingFailure()};
  clearPendingFailure();
}

// Hands the block's records of inputs [first, last), input by input, to the observer of the
// inputs' records.
void handOnInputRecords(const PassBlock& block, RecordObserver& observer, std::size_t first,
                        std::size_t last) {
  for (std::size_t entry = first; entry < last; ++entry) {
    // An input's entries are in record order: those of the block's records come first.
    const std::vector<BlockEntry>& entries = block.entries[entry];
    auto end = std::partition_point(entries.begin(), entries.end(),
                                    [&](const BlockEntry& e) { return e.record < block.records; });
    observer.inputRecords(entry,
                          std::span<const InputRecord>(
                              entries.data(), static_cast<std::size_t>(end - entries.begin())),
                          block.records);
  }
}

// Whether a block of `records` records of which `nonZero` are not zero is read faster as flows
// than as entries: a flow costs every record a store and an addition, an entry costs only the
// non-zero records, but each several times as much.
bool isBusy(std::size_t nonZero, std::uint32_t records) {
  return nonZero * 5 >= records && records > 0;
}

std::size_t nonZeroFlows(const std::vector<std::uint32_t>& flows) {
  std::size_t nonZero = 0;
  for (std::uint32_t flow : flows) nonZero += flow != 0 ? 1 : 0;
  return nonZero;
}

// Lets the processor rest for a moment inside a spinning loop.
inline void pauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits, holding `lock` again on return, until `done` holds: first spinning, without the lock,
// for as long as `spin` allows, then asleep.
template <class Done>
void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, Done done,
               HandOverSpin& spin) {
  if (!done() && spin.limit().count() > 0) {
    lock.unlock();
    const auto giveUp = std::chrono::steady_clock::now() + spin.limit();
    bool inTime = done();
    while (!inTime && std::chrono::steady_clock::now() < giveUp) {
      for (int pause = 0; pause < 16; ++pause) pauseProcessor();
      inTime = done();
    }
    spin.ended(inTime);
    lock.lock();
  }
  changed.wait(lock, done);
}

// Reads the block's records of input `entry`, only up to `failure`; a failure found becomes
// `failure`. Adds the input to the whole-flow sums `sums`, counted in `units`. First asks for the
// text of input `ahead` (none: inputs.size()), which is read next, to be fetched meanwhile.
void readOneInputBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::size_t entry,
                       std::size_t ahead, PassBlock& block, BlockFailure& failure, FlowUnits& units,
                       WholeFlowSums& sums) {
  // Only the records that the pass takes before the first failure so far.
  std::uint32_t limit = failure.record == kNoRecord
                            ? block.records
                            : failure.record + (entry < failure.input ? 1 : 0);
  if (ahead < inputs.size()) prefetchRecords(*inputs[ahead], limit);
  PassInput& input = *inputs[entry];
  BlockRead read =
      readInputBlock(input, limit, false, block.entries[entry],
                     block.asFlowsWanted && input.busy ? &block.flows[entry] : nullptr);
  if (read.stop == BlockStop::readFailure) takeFailure(failure, read.count - 1, entry);
  // Just read, the input's records are at hand.
  if (read.asFlows) {
    block.asFlows[entry] = 1;
    sumInputFlows(block.flows[entry], units, sums);
    input.busy = isBusy(nonZeroFlows(block.flows[entry]), read.count);
  } else {
    sumInputWholeFlows(block.entries[entry], read.wholeFlows, units, sums);
    // Records that are not whole flows would turn the next block's flows back to entries.
    input.busy = read.wholeFlows && isBusy(block.entries[entry].size() - 1, read.count);
  }
}

}  // namespace

BlockFailure earlierFailure(const BlockFailure& a, const BlockFailure& b) {
  if (a.record != b.record) return a.record < b.record ? a : b;
  return a.input <= b.input ? a : b;
}

void turnFlowsToEntries(PassBlock& block) {
  for (std::size_t input = 0; input < block.asFlows.size(); ++input) {
    if (block.asFlows[input] == 0) continue;
    const std::vector<std::uint32_t>& flows = block.flows[input];
    std::vector<BlockEntry>& entries = block.entries[input];
    entries.clear();
    appendFlowEntries(flows.data(), static_cast<std::uint32_t>(flows.size()), entries);
    entries.push_back({kNoRecord, Real48{}});
    block.asFlows[input] = 0;
  }
}

void readLastInputBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
                        PassBlock& block, FlowUnits& units) {
  const std::size_t inputCount = inputs.size();
  block.entries.resize(inputCount);
  block.flows.resize(inputCount);
  block.asFlows.assign(inputCount, 0);
  block.failure = BlockFailure{};
  block.wholeFlows[0].usable = false;
  BlockRead last = readInputBlock(*inputs.back(), blockRecords, true, block.entries.back());
  block.records = last.count;
  block.endsThePass = last.stop == BlockStop::ended;
  if (last.stop == BlockStop::readFailure)
    takeFailure(block.failure, last.count - 1, inputCount - 1);
  if (last.stop == BlockStop::endTestFailure)
    takeFailure(block.failure, last.count - 1, inputCount);
  block.lastInputOffset = readPosition(inputs.back()->file);
  startWholeFlows(block.records, units, block.wholeFlows[0]);
  sumInputWholeFlows(block.entries.back(), last.wholeFlows, units, block.wholeFlows[0]);
}

void readInputsBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::size_t first,
                     std::size_t last, PassBlock& block, BlockFailure& failure, FlowUnits& units,
                     WholeFlowSums& sums, FetchAhead fetchAhead) {
  for (std::size_t entry = first; entry < last; ++entry) {
    const std::size_t ahead =
        entry + 1 < last && fetchAhead == FetchAhead::ask ? entry + 1 : inputs.size();
    readOneInputBlock(inputs, entry, ahead, block, failure, units, sums);
  }
}

void InputClaims::reset(std::size_t first, std::size_t end, std::size_t size) {
  next_.store(first, std::memory_order_relaxed);
  end_ = end;
  size_ = size;
}

InputClaims::Range InputClaims::claim() {
  // Each claim takes the next `size_` inputs; once past the end, there are none left.
  const std::size_t first = next_.fetch_add(size_, std::memory_order_relaxed);
  if (first >= end_) return {end_, end_};
  return {first, std::min(first + size_, end_)};
}

void readClaimedInputsBlock(std::vector<std::unique_ptr<PassInput>>& inputs, InputClaims& claims,
                            PassBlock& block, BlockFailure& failure, FlowUnits& units,
                            WholeFlowSums& sums) {
  // The claim after the current one is taken in advance, so that the text of its first input
  // can be fetched while the current claim's last is read: the other thread never reads it.
  InputClaims::Range current = claims.claim();
  while (current.first < current.last) {
    const InputClaims::Range following = claims.claim();
    for (std::size_t entry = current.first; entry < current.last; ++entry) {
      std::size_t ahead = inputs.size();
      if (entry + 1 < current.last) {
        ahead = entry + 1;
      } else if (following.first < following.last) {
        ahead = following.first;
      }
      readOneInputBlock(inputs, entry, ahead, block, failure, units, sums);
    }
    current = following;
  }
}

void readPassBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
                   PassBlock& block, RecordObserver* inputRecordsObserver, FlowUnits& units) {
  block.asFlowsWanted = inputRecordsObserver == nullptr;
  readLastInputBlock(inputs, blockRecords, block, units);
  readInputsBlock(inputs, 0, inputs.size() - 1, block, block.failure, units, block.wholeFlows[0],
                  FetchAhead::leave);
  // All inputs are in the first part; the second holds none.
  WholeFlowSums& none = block.wholeFlows[1];
  none.usable = true;
  none.place = block.wholeFlows[0].place;
  none.yearUnits = 0;
  none.stepSums.assign(block.records, 0);
  if (block.failure.record != kNoRecord) return;
  if (inputRecordsObserver != nullptr) {
    handOnInputRecords(block, *inputRecordsObserver, 0, inputs.size());
  }
}

BlockReader::BlockReader(std::vector<std::unique_ptr<PassInput>>& inputs,
                         std::uint32_t blockRecords, bool aheadOnThread,
                         RecordObserver* inputRecordsObserver)
    : inputs_(inputs),
      blockRecords_(blockRecords),
      aheadOnThread_(aheadOnThread),
      shared_(aheadOnThread && inputs.size() >= 3),
      inputRecordsObserver_(inputRecordsObserver) {
  if (aheadOnThread_) {
    thread_ = std::thread([this] { readAhead(); });
    apart_.emplace(thread_);
  }
}

BlockReader::~BlockReader() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BlockReader::readAhead() {
  if (shared_ && claimed()) {
    readAheadClaimed();
    return;
  }
  for (std::size_t slot = 0;; slot ^= 1) {
    PassBlock& block = blocks_[slot];
    if (!waitFor(slot, SlotState::free, SlotState::free)) return;
    bool lastBlock = true;
    try {
      if (shared_) {
        units_.setPlace(place_.load(std::memory_order_relaxed));
        block.asFlowsWanted = inputRecordsObserver_ == nullptr;
        readLastInputBlock(inputs_, blockRecords_, block, units_);
        setState(slot, SlotState::lastInputRead);
        // The first inputs; the pass reads the others meanwhile.
        block.firstPartFailure = block.failure;
        readInputsBlock(inputs_, 0, firstPartEnd(), block, block.firstPartFailure, units_,
                        block.wholeFlows[0], FetchAhead::ask);
      } else {
        readBlock(block);
        lastBlock = block.endsThePass || block.failure.record != kNoRecord;
      }
    } catch (...) {
      handOverStop(slot);
      return;
    }
    setState(slot, SlotState::read);
    if (shared_ && inputRecordsObserver_ != nullptr && block.firstPartFailure.record == kNoRecord) {
      // The thread's own inputs, while the pass adds the block. Should the pass's part fail,
      // the pass stops there, and what was handed on counts for nothing.
      handOnInputRecords(block, *inputRecordsObserver_, 0, firstPartEnd());
      handOnInputRecords(block, *inputRecordsObserver_, inputs_.size() - 1, inputs_.size());
    }
    if (shared_) {
      // Whether to read on depends also on the pass's part of the block. The pass may be done
      // with the block already, and have freed it.
      if (!waitFor(slot, SlotState::whole, SlotState::free)) return;
      lastBlock = block.endsThePass || block.failure.record != kNoRecord;
    }
    if (lastBlock) return;
  }
}

void BlockReader::readAheadClaimed() {
  for (std::size_t slot = 0;; slot ^= 1) {
    PassBlock& block = blocks_[slot];
    if (!waitFor(slot, SlotState::free, SlotState::free)) return;
    bool lastBlock = true;
    try {
      units_.setPlace(place_.load(std::memory_order_relaxed));
      block.asFlowsWanted = true;
      // The last input is the thread's alone: it is read while the pass still reads its claims
      // of the block before and adds it.
      readLastInputBlock(inputs_, blockRecords_, block, units_);
      // The other inputs only once the pass has read its claims of the block before. Should one
      // of them have failed, the pass stops there, and this block counts for nothing. (Before
      // the first block, the other slot is free and holds no failure.)
      const std::size_t before = slot ^ 1;
      if (!waitFor(before, SlotState::whole, SlotState::free)) return;
      if (blocks_[before].failure.record != kNoRecord) return;
      claims_[slot].reset(0, inputs_.size() - 1, claimSize());
      setState(slot, SlotState::lastInputRead);
      block.firstPartFailure = block.failure;
      readClaimedInputsBlock(inputs_, claims_[slot], block, block.firstPartFailure, units_,
                             block.wholeFlows[0]);
      lastBlock = block.endsThePass || block.firstPartFailure.record != kNoRecord;
    } catch (...) {
      handOverStop(slot);
      return;
    }
    setState(slot, SlotState::read);
    if (lastBlock) return;
  }
}

void BlockReader::handOverStop(std::size_t slot) {
  stops_[slot] = std::current_exception();
  setState(slot, SlotState::read);
}

bool BlockReader::waitFor(std::size_t slot, SlotState state, SlotState orState) {
  std::unique_lock<std::mutex> lock(mutex_);
  waitUntil(
      changed_, lock,
      [&] { return stopping_ || states_[slot] == state || states_[slot] == orState; }, readerSpin_);
  return !stopping_;
}

void BlockReader::setState(std::size_t slot, SlotState state) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    states_[slot] = state;
  }
  changed_.notify_all();
}

std::size_t BlockReader::claimSize() const {
  // Small claims keep the threads' last inputs of a block short; a few dozen a block keep the
  // claims themselves cheap.
  return std::max<std::size_t>(1, inputs_.size() / 32);
}

std::size_t BlockReader::firstPartEnd() const {
  // With an observer of the inputs' records, the pass's thread also takes the sum's figures:
  // the reading thread then takes two thirds of the inputs (with the threads kept apart, `stats`
  // over 14 one-minute years took 0.93x to 0.98x the time it took with three quarters).
  return inputRecordsObserver_ != nullptr ? inputs_.size() * 2 / 3 : inputs_.size() / 2;
}

void BlockReader::readBlock(PassBlock& block) {
  units_.setPlace(place_.load(std::memory_order_relaxed));
  readPassBlock(inputs_, blockRecords_, block, inputRecordsObserver_, units_);
}

PassBlock& BlockReader::next() {
  if (!aheadOnThread_) {
    readBlock(blocks_[0]);
    return blocks_[0];
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (handedOut_) {
    // The block handed out before is done with: the thread may read into it again.
    states_[current_] = SlotState::free;
    current_ ^= 1;
    changed_.notify_all();
  }
  PassBlock& block = blocks_[current_];
  waitUntil(
      changed_, lock, [&] { return states_[current_] != SlotState::free; }, passSpin_);
  // The thread stops (and hands over its stop) after the last input's read failed for good.
  if (shared_ && !stops_[current_]) {
    // The thread reads the first inputs of the block; the pass reads the others meanwhile,
    // each up to the last input's failure. A failure found in a later input may lie beyond
    // one found in an earlier input: the earlier of the two is the block's.
    lock.unlock();
    BlockFailure failure = block.failure;
    passUnits_.setPlace(place_.load(std::memory_order_relaxed));
    startWholeFlows(block.records, passUnits_, block.wholeFlows[1]);
    if (claimed()) {
      readClaimedInputsBlock(inputs_, claims_[current_], block, failure, passUnits_,
                             block.wholeFlows[1]);
    } else {
      readInputsBlock(inputs_, firstPartEnd(), inputs_.size() - 1, block, failure, passUnits_,
                      block.wholeFlows[1], FetchAhead::ask);
    }
    lock.lock();
    waitUntil(
        changed_, lock, [&] { return states_[current_] == SlotState::read; }, passSpin_);
    if (!stops_[current_]) {
      block.failure = earlierFailure(block.firstPartFailure, failure);
      states_[current_] = SlotState::whole;
      changed_.notify_all();
      if (inputRecordsObserver_ != nullptr && block.failure.record == kNoRecord) {
        lock.unlock();
        handOnInputRecords(block, *inputRecordsObserver_, firstPartEnd(), inputs_.size() - 1);
        lock.lock();
      }
    }
  } else {
    waitUntil(
        changed_, lock, [&] { return states_[current_] == SlotState::read; }, passSpin_);
  }
  handedOut_ = true;
  if (stops_[current_]) std::rethrow_exception(stops_[current_]);
  return block;
}
