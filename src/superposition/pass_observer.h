// What a front-end hears of a running pass: its start, its progress, its end and the inputs
// that turned out longer than the last one. Each front-end shows these in its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "numbers/real48.h"

// A sixtieth of a one-minute year, a tenth of a six-minute year: the pass reports its progress
// after every such number of records.
inline constexpr std::int32_t kProgressInterval = 8760;

class PassObserver {
 public:
  virtual ~PassObserver() = default;
  virtual void passStarting() {}
  // After every kProgressInterval records; `recordCount` records are written.
  virtual void recordsDone(std::int32_t recordCount) { (void)recordCount; }
  virtual void passEnded() {}
  // Input `index` (from 0) has records left when the last input has ended.
  virtual void longerInput(std::size_t index) { (void)index; }
  // Input `index` ended before the last input did: its missing records counted as 0.
  virtual void shorterInput(std::size_t index) { (void)index; }
};

// A non-zero record of an input: its number (within a block of the pass) and its value.
struct InputRecord {
  std::uint32_t record;
  Real48 value;
};

// For analysis: every record of the pass, each input's value and their sum with its record text
// as the output would hold it. Seeing the records makes the pass slower: only when asked for.
class RecordObserver {
 public:
  virtual ~RecordObserver() = default;
  // In record order, on the pass's own thread. `inputValues` is empty unless takesInputValues();
  // `recordText` is empty for a sum below recordTextsFrom() in magnitude.
  virtual void record(std::span<const Real48> inputValues, Real48 sum,
                      std::string_view recordText) = 0;
  virtual bool takesInputValues() const { return true; }
  // The smallest magnitude of a sum whose record text the observer takes, asked once when the
  // pass starts: without an output, the texts below it are not written (`stats` over 14
  // one-minute years took 0.97x to 0.99x its time).
  virtual double recordTextsFrom() const { return 0.0; }

  // Each input's records a block at a time, for an observer that takes them so (see
  // takesInputRecords): the first `records` records of the block, of which `nonZero` are the
  // non-zero ones in order. Called on the threads that read the inputs, which may run beside
  // the pass: each input always on the same thread, its blocks in order; calls for different
  // inputs may come at the same time. A block in which reading failed may be handed on in
  // part: the pass stops there, and what was handed on of it counts for nothing.
  virtual void inputRecords(std::size_t input, std::span<const InputRecord> nonZero,
                            std::uint32_t records) {
    (void)input;
    (void)nonZero;
    (void)records;
  }
  virtual bool takesInputRecords() const { return false; }
};
