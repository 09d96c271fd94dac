// The superposition engine: the inputs opened in order, the output created beside its name, the
// pass that adds the inputs record by record into it, and the year's litres. The dialogue and
// the command line both describe a job to it and show what it reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "numbers/real48.h"
#include "profiles/text_file.h"
#include "superposition/block_reader.h"
#include "superposition/flow_units.h"
#include "superposition/litres_per_minute.h"
#include "superposition/pass_input.h"
#include "superposition/pass_observer.h"

// Where the pass stood when it stopped: the input being read (none: -1) and the output record.
struct PassPosition {
  int input = -1;
  std::int32_t record = 0;
};

class Superposition {
 public:
  // `timeScale` is the step in minutes, 1, 6 or 60: it decides the record texts.
  explicit Superposition(std::int16_t timeScale = 0) : timeScale_(timeScale) {}

  // For a front-end that learns the step after it made the job.
  void setTimeScale(std::int16_t timeScale) { timeScale_ = timeScale; }
  std::int16_t timeScale() const { return timeScale_; }

  // At most this many inputs keep their files open; the later ones are opened again for each
  // buffer read (regular files only), so that any number of inputs can be read under a low
  // limit on open files. Unlimited unless set; set it before opening the inputs.
  void holdInputsOpenAtMost(std::size_t count) { inputsHeldOpenAtMost_ = count; }

  // Opens the next input for reading. Failures: pending (2, 3, 4, 5 or the file system's code);
  // the input then counts as not opened. The inputs share a bounded amount of buffer memory.
  void openInput(std::string_view name);
  std::size_t inputCount() const { return inputs_.size(); }
  const TextFile& inputFile(std::size_t index) const { return inputs_[index]->file; }

  // Rotates input `index`, not yet read, by `records` records (positive: later), within its own
  // length. Failures: pending, as for reading its records.
  void rotateInput(std::size_t index, std::int64_t records);

  // True when `name` designates the same file as one of the open inputs, however spelled.
  bool designatesAnInput(const char* name) const;

  // Creates the output under a temporary name beside `name`. Failures: pending (3, 4, 5 or the
  // file system's code).
  void createOutput(std::string_view name);
  const TextFile& outputFile() const { return output_; }
  // Removes an output that is still being written; part of every stop. Never fails.
  void discardOutput() { discardTextFile(output_); }

  // The pass: one record of every input per step, in input order, their sum written as one
  // output record, until the last input has ended; then the output is put in place. Without an
  // output, the sums are only computed (for a record observer). Stops the run (RunStop) at the
  // first failure or at the break signal, with position() telling where.
  void run(PassObserver& observer, RecordObserver* recordObserver = nullptr);

  // After the pass: the litres of all records, the step times the running litres per minute.
  // A result beyond the real type stops the run with 205.
  Real48 yearLoadLitres() const;
  std::int32_t recordCount() const { return position_.record; }
  // During the pass: how far the last input has been read, from 0 to 1, for a progress display.
  double progressFraction() const;
  PassPosition position() const { return position_; }

 private:
  template <bool Observed>
  void runPass(PassObserver& observer, RecordObserver* recordObserver);
  // Adds the block's records in order and writes their sums; stops at its failure.
  template <bool Observed>
  void addBlock(PassBlock& block, PassObserver& observer, RecordObserver* recordObserver,
                std::vector<Real48>& values);
  // Adds a block of whole flows as whole numbers, when that gives exactly what adding them one
  // by one gives; false, with nothing done, otherwise.
  // Each record goes to the record observer, when there is one (it does not take the inputs'
  // values).
  bool addWholeFlows(const PassBlock& block, PassObserver& observer,
                     RecordObserver* recordObserver);
  // The same for a block whose year's litres leave their binade: record by record.
  void addWholeFlowsAcrossBinades(const PassBlock& block, PassObserver& observer,
                                  RecordObserver* recordObserver);
  // Writes a record's sum, unobserved, and counts the record.
  void writeStepSum(Real48 stepSum, PassObserver& observer);
  // Writes the sums of a block added as whole flows, and counts them; each record goes to the
  // record observer, when there is one.
  void writeWholeBlock(const PassBlock& block, PassObserver& observer,
                       RecordObserver* recordObserver);
  // Writes the sums first[k] + second[k] of the block's `records` records, unobserved, and
  // counts them: many lines at once straight into the output's buffer where they fit.
  void writeWholeStepSums(const std::uint64_t* first, const std::uint64_t* second,
                          std::uint32_t records, PassObserver& observer);
  void writeWholeStepSum(std::uint64_t stepSum, PassObserver& observer,
                         RecordObserver* recordObserver);
  // Hands a record's sum and its text to the record observer, writes it, and counts it.
  void observeStepSum(Real48 stepSum, std::span<const Real48> values, PassObserver& observer,
                      RecordObserver& recordObserver);
  void reportLongerInputs(PassObserver& observer);

  std::int16_t timeScale_;
  std::size_t inputsHeldOpenAtMost_ = static_cast<std::size_t>(-1);
  std::size_t inputsHeldOpen_ = 0;
  // Each input stays at a fixed place: the stream's positions point into its buffer.
  std::vector<std::unique_ptr<PassInput>> inputs_;
  TextFile output_;
  Real48 yearLitres_;                     // the sum of value / 60 over every record of every input
  FlowUnits flowUnits_;                   // the pass's own, at the place of yearLitres_
  std::vector<std::size_t> nextEntries_;  // each input's next entry while a block is added
  std::vector<std::size_t> uncountedEntries_;  // across binades: each input's next to count
  std::vector<std::uint64_t> recordUnits_;     // across binades: the units of records counted
  std::uint64_t lastInputOffset_ = 0;          // how far the pass has read the last input
  double recordTextsFrom_ = 0.0;               // the record observer's, while a pass runs
  PassPosition position_;
};
