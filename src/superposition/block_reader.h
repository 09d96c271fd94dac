// The pass's reading: all inputs a block of records at a time, the non-zero values sorted by
// record, read ahead on a thread of its own while the pass adds the block before.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "superposition/input_block.h"

// Where a block's reading first failed, in the order the pass takes its records: by record,
// then by input; input `inputCount` stands for the end test behind all inputs of the record.
struct BlockFailure {
  std::uint32_t record = kNoRecord;  // kNoRecord: none
  std::size_t input = 0;
  std::uint16_t code = 0;
};

// A non-zero value of a block and the input it came from.
struct InputValue {
  std::uint32_t input;
  Real48 value;
};

struct PassBlock {
  std::uint32_t records = 0;  // as many as the last input gave
  bool endsThePass = false;   // the last input ended with the block's last record
  BlockFailure failure;
  // Record r's non-zero values, in input order: values[recordStarts[r], recordStarts[r + 1]).
  std::vector<std::uint32_t> recordStarts;
  std::vector<InputValue> values;
  std::uint64_t lastInputOffset = 0;             // how far the last input has been read, in bytes
  std::vector<std::vector<BlockEntry>> entries;  // each input's, while reading
};

// Reads the next block of every input, exactly as far as the record-by-record pass would read
// them: the last input first, for the block's length, then the others in order, each only up to
// the first failure so far. A failure is recorded in the block; the break signal stops the run.
// A block read without failure is handed, input by input, to the observer that takes its
// inputs' records (none: nullptr).
void readPassBlock(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
                   PassBlock& block, RecordObserver* inputRecordsObserver);

// Hands out the pass's blocks in order. With `aheadOnThread`, a thread reads the next block
// while the pass works on the one before; it reads nothing after a block that ends the pass or
// holds a failure. The inputs belong to the reader until it is destroyed, which stops its thread.
class BlockReader {
 public:
  BlockReader(std::vector<std::unique_ptr<PassInput>>& inputs, std::uint32_t blockRecords,
              bool aheadOnThread, RecordObserver* inputRecordsObserver);
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // The next block, valid until the next call. A stop met while reading it (the break signal)
  // is thrown here.
  const PassBlock& next();

 private:
  void readAhead();

  std::vector<std::unique_ptr<PassInput>>& inputs_;
  std::uint32_t blockRecords_;
  bool aheadOnThread_;
  RecordObserver* inputRecordsObserver_;
  PassBlock blocks_[2];
  bool ready_[2] = {false, false};
  std::exception_ptr stops_[2];
  std::size_t current_ = 0;
  bool handedOut_ = false;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};
