// The pass's blocks: read in the order of the record-by-record pass, sorted by record, and read
// ahead on a second thread.
#include "superposition/block_reader.h"

#include <algorithm>
#include <span>

#include "failure/run_error.h"

namespace {

// Sorts the non-zero values of the block's records by record, keeping input order within each
// record. Entries at or past the block's records (read ahead of a failure) are left out.
void sortByRecord(PassBlock& block) {
  const std::uint32_t records = block.records;
  std::vector<std::uint32_t>& starts = block.recordStarts;
  starts.assign(records + 2, 0);
  for (const auto& entries : block.entries) {
    for (const BlockEntry& entry : entries) {
      if (entry.record < records) ++starts[entry.record + 2];
    }
  }
  for (std::uint32_t record = 2; record < records + 2; ++record) {
    starts[record] += starts[record - 1];
  }
  // starts[r + 1] is now where record r's values begin: placing them moves it to their end,
  // which is where record r + 1's begin.
  block.values.resize(starts[records + 1]);
  for (std::uint32_t input = 0; input < block.entries.size(); ++input) {
    for (const BlockEntry& entry : block.entries[input]) {
      if (entry.record < records) block.values[starts[entry.record + 1]++] = {input, entry.value};
    }
  }
}

// Takes the thread's pending failure over into the block.
void takeFailure(PassBlock& block, std::uint32_t record, std::size_t input) {
  block.failure = {record, input, pendingFailure()};
  clearPendingFailure();
}

}  // namespace

void readPassBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
                   PassBlock& block, RecordObserver* inputRecordsObserver) {
  const std::size_t inputCount = inputs.size();
  block.entries.resize(inputCount);
  block.failure = BlockFailure{};
  BlockRead last = readInputBlock(*inputs.back(), blockRecords, true, block.entries.back());
  block.records = last.count;
  block.endsThePass = last.stop == BlockStop::ended;
  if (last.stop == BlockStop::readFailure) takeFailure(block, last.count - 1, inputCount - 1);
  if (last.stop == BlockStop::endTestFailure) takeFailure(block, last.count - 1, inputCount);
  block.lastInputOffset = readPosition(inputs.back()->file);
  for (std::size_t entry = 0; entry + 1 < inputCount; ++entry) {
    // Only the records that the pass takes before the first failure so far.
    const BlockFailure& failure = block.failure;
    std::uint32_t limit =
        failure.record == kNoRecord ? last.count : failure.record + (entry < failure.input ? 1 : 0);
    BlockRead read = readInputBlock(*inputs[entry], limit, false, block.entries[entry]);
    if (read.stop == BlockStop::readFailure) takeFailure(block, read.count - 1, entry);
  }
  sortByRecord(block);
  if (inputRecordsObserver == nullptr || block.failure.record != kNoRecord) return;
  for (std::size_t entry = 0; entry < inputCount; ++entry) {
    // An input's entries are in record order: those of the block's records come first.
    const std::vector<BlockEntry>& entries = block.entries[entry];
    auto end = std::partition_point(entries.begin(), entries.end(),
                                    [&](const BlockEntry& e) { return e.record < block.records; });
    inputRecordsObserver->inputRecords(
        entry,
        std::span<const InputRecord>(entries.data(),
                                     static_cast<std::size_t>(end - entries.begin())),
        block.records);
  }
}

BlockReader::BlockReader(std::vector<std::unique_ptr<PassInput>>& inputs,
                         std::uint32_t blockRecords, bool aheadOnThread,
                         RecordObserver* inputRecordsObserver)
    : inputs_(inputs),
      blockRecords_(blockRecords),
      aheadOnThread_(aheadOnThread),
      inputRecordsObserver_(inputRecordsObserver) {
  if (aheadOnThread_) thread_ = std::thread([this] { readAhead(); });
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
  for (std::size_t slot = 0;; slot ^= 1) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !ready_[slot]; });
      if (stopping_) return;
    }
    bool lastBlock = true;
    try {
      readPassBlock(inputs_, blockRecords_, blocks_[slot], inputRecordsObserver_);
      lastBlock = blocks_[slot].endsThePass || blocks_[slot].failure.record != kNoRecord;
    } catch (...) {
      stops_[slot] = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_[slot] = true;
    }
    changed_.notify_all();
    if (lastBlock) return;
  }
}

const PassBlock& BlockReader::next() {
  if (!aheadOnThread_) {
    readPassBlock(inputs_, blockRecords_, blocks_[0], inputRecordsObserver_);
    return blocks_[0];
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (handedOut_) {
    // The block handed out before is done with: the thread may read into it again.
    ready_[current_] = false;
    current_ ^= 1;
    changed_.notify_all();
  }
  changed_.wait(lock, [&] { return ready_[current_]; });
  handedOut_ = true;
  if (stops_[current_]) std::rethrow_exception(stops_[current_]);
  return blocks_[current_];
}
