// The superposition pass: one record of every input per step, their sum written as one output
// record, the running litres kept in the order the year's total depends on.
#include "superposition/superposition.h"

#include <algorithm>
#include <cmath>

#include "failure/run_error.h"
#include "platform/break_signal.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/thread_placement.h"
#include "profiles/record_line.h"
#include "superposition/block_reader.h"
#include "superposition/read_ahead.h"

namespace {

Real48 checked(RealResult result, StopSite site) {
  if (result.overflow) stopRun(failure::kOverflow, site);
  return result.value;
}

// The read buffers of all inputs together stay within this, as far as the smallest buffer
// allows: memory must not grow much with the number of inputs.
constexpr std::size_t kAllReadBuffers = 8 * 1024 * 1024;

// A block's entries of all inputs together stay within this when every record is non-zero.
constexpr std::size_t kAllBlockEntries = 256 * 1024;

// Each input's share of `all`, between `smallest` and `largest`.
std::size_t shareOf(std::size_t all, std::size_t inputCount, std::size_t smallest,
                    std::size_t largest) {
  return std::clamp(all / std::max<std::size_t>(inputCount, 1), smallest, largest);
}

// A pass on one thread reads and adds blocks of at most this many records: the block's flows
// and sums stay in the processor's caches from reading to adding (a six-minute year of 14
// inputs took 0.95x its time in blocks of 2048 records rather than 8192).
constexpr std::size_t kOneThreadBlockRecords = 2048;

// The records a block of the pass takes from each input. On two threads, every block costs
// some hand-overs, and smaller blocks stay in the caches from reading to adding: a long input
// takes about 128 blocks, of 2048 to 32768 records each (with the threads kept apart, 14
// six-minute years took 0.96x their time in blocks of 2048 records rather than 8192, 31 pairs;
// a one-minute year of 14 inputs 0.97x to 1.01x in blocks of 4106 rather than 16425), fewer
// records when there are many inputs. A pass that would take fewer than eight blocks (an hourly
// year would) takes about sixteen, so that adding a block overlaps reading the next one (14 hourly
// years took 0.97x their time in sixteen rather than eight).
std::uint32_t blockRecordsFor(std::size_t inputCount, const PassInput& last, bool aheadOnThread) {
  if (!aheadOnThread) {
    return static_cast<std::uint32_t>(
        shareOf(kAllBlockEntries, inputCount, 64, kOneThreadBlockRecords));
  }
  // The program's own records take eight or nine characters.
  const std::uint64_t lastRecords =
      last.rotated ? static_cast<std::uint64_t>(last.recordCount) : last.size / 8;
  const auto longest =
      static_cast<std::size_t>(std::clamp<std::uint64_t>(lastRecords / 128, 2048, 32768));
  const std::size_t records = shareOf(kAllBlockEntries, inputCount, 64, longest);
  if (lastRecords == 0 || lastRecords >= 8 * records) return static_cast<std::uint32_t>(records);
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(lastRecords / 16, 512));
}

std::size_t readBufferSizeFor(std::size_t inputCount) {
  return shareOf(kAllReadBuffers, inputCount, kSmallestReadBuffer, kFileBufferSize);
}

}  // namespace

void Superposition::openInput(std::string_view name) {
  if (pendingFailure() != 0) return;
  auto input = std::make_unique<PassInput>();
  openForReading(input->file, name);
  if (pendingFailure() != 0) return;
  std::optional<std::uint64_t> size = platform::sizeOfOpenFile(input->file.handle);
  input->size = size.value_or(0);
  input->regularFile = size.has_value();
  if (inputsHeldOpen_ < inputsHeldOpenAtMost_ || !openOnlyForEachRead(input->file)) {
    ++inputsHeldOpen_;
  }
  inputs_.push_back(std::move(input));
  // Each buffer takes its new size at its next read, when it has been used up.
  const std::size_t bufferSize = readBufferSizeFor(inputs_.size());
  for (auto& opened : inputs_) opened->file.readBufferSize = bufferSize;
}

void Superposition::rotateInput(std::size_t index, std::int64_t records) {
  if (pendingFailure() != 0) return;
  rotatePassInput(*inputs_[index], records);
  if (pendingFailure() != 0) position_.input = static_cast<int>(index);
}

bool Superposition::designatesAnInput(const char* name) const {
  std::optional<platform::FileIdentity> target = platform::identityOfName(name);
  if (!target) return false;
  for (const auto& input : inputs_) {
    if (input->file.identity == *target) return true;
  }
  return false;
}

void Superposition::createOutput(std::string_view name) {
  openForWriting(output_, name);
}

void Superposition::run(PassObserver& observer, RecordObserver* recordObserver) {
  if (recordObserver != nullptr) {
    runPass<true>(observer, recordObserver);
  } else {
    runPass<false>(observer, nullptr);
  }
}

template <bool Observed>
void Superposition::runPass(PassObserver& observer, RecordObserver* recordObserver) {
  const bool writing = output_.mode == FileMode::writing;
  yearLitres_ = Real48{};
  position_ = PassPosition{};
  lastInputOffset_ = 0;
  observer.passStarting();
  if (!inputs_.empty()) {
    const bool withValues = Observed && recordObserver->takesInputValues();
    std::vector<Real48> values(withValues ? inputs_.size() : 0);
    const bool allRegular = std::all_of(inputs_.begin(), inputs_.end(),
                                        [](const auto& input) { return input->regularFile; });
    std::uint64_t inputBytes = 0;
    for (const auto& input : inputs_) inputBytes += input->size;
    const bool aheadOnThread =
        readsAheadOnThread(allRegular, inputBytes, inputs_.size(), platform::usableProcessors(),
                           platform::passThreadsSetting());
    if constexpr (Observed) recordTextsFrom_ = recordObserver->recordTextsFrom();
    RecordObserver* inputRecordsObserver =
        Observed && recordObserver->takesInputRecords() ? recordObserver : nullptr;
    BlockReader reader(inputs_, blockRecordsFor(inputs_.size(), *inputs_.back(), aheadOnThread),
                       aheadOnThread, inputRecordsObserver);
    bool lastInputEnded = false;
    while (!lastInputEnded) {
      if (platform::breakRequested()) stopForBreak();
      PassBlock& block = reader.next();
      lastInputOffset_ = block.lastInputOffset;
      addBlock<Observed>(block, observer, recordObserver, values);
      if (yearLitres_.value > 0.0) reader.setPlace(lastPlaceOf(yearLitres_));
      lastInputEnded = block.endsThePass;
    }
  }
  observer.passEnded();
  reportLongerInputs(observer);
  if (writing) {
    closeTextFile(output_);
    checkPendingFailure(StopSite::outputClose);
  }
}

template <bool Observed>
void Superposition::addBlock(PassBlock& block, PassObserver& observer,
                             RecordObserver* recordObserver, std::vector<Real48>& values) {
  // Without the inputs' values (unobserved, or an observer that does not take them), a block of
  // whole flows may be added as whole numbers.
  if (values.empty() && addWholeFlows(block, observer, recordObserver)) return;
  turnFlowsToEntries(block);
  const std::size_t inputCount = inputs_.size();
  const BlockFailure& failure = block.failure;
  const std::vector<std::vector<BlockEntry>>& entries = block.entries;
  // The reading thread wrote most entries on the other core: fetched here all at once, they
  // come many at a time, rather than one by one as the loop below would ask for them.
  for (const std::vector<BlockEntry>& inputEntries : entries) {
    const char* begin = reinterpret_cast<const char*>(inputEntries.data());
    const char* end = begin + inputEntries.size() * sizeof(BlockEntry);
    for (const char* p = begin; p < end; p += 64) __builtin_prefetch(p);
  }
  // Each input's first entry of the records not yet added.
  std::vector<std::size_t>& next = nextEntries_;
  next.assign(inputCount, 0);
  // Up to a failure: its record's inputs before the failing one are added, then the run stops.
  std::uint32_t wholeRecords = block.records;
  if (failure.record != kNoRecord) {
    wholeRecords = failure.input == inputCount ? failure.record + 1 : failure.record;
  }
  for (std::uint32_t record = 0; record <= wholeRecords; ++record) {
    const bool partial = record == wholeRecords;
    if (partial && (failure.record == kNoRecord || failure.input == inputCount)) break;
    const std::size_t inputsTaken = partial ? failure.input : inputCount;
    // The inputs' values for the observer, when it takes them (otherwise `values` is empty).
    if constexpr (Observed) std::fill(values.begin(), values.end(), Real48{});
    // The record's non-zero values in input order, as the step-by-step sum takes them.
    Real48 stepSum;
    for (std::size_t input = 0; input < inputsTaken; ++input) {
      const BlockEntry& entry = entries[input][next[input]];
      if (entry.record != record) continue;
      ++next[input];
      if constexpr (Observed) {
        if (!values.empty()) values[input] = entry.value;
      }
      // The year's litres take each value / 60; the step's sum takes the value itself.
      Real48 litresPerMinute = checked(litresPerMinuteOf(entry.value), StopSite::yearLitresDivide);
      yearLitres_ = checked(addReal(litresPerMinute, yearLitres_), StopSite::yearLitresAdd);
      stepSum = checked(addReal(stepSum, entry.value), StopSite::stepSumAdd);
    }
    if (partial) break;
    if constexpr (Observed) {
      observeStepSum(stepSum, values, observer, *recordObserver);
    } else {
      writeStepSum(stepSum, observer);
    }
  }
  if (failure.record != kNoRecord) {
    recordFailure(failure.code);
    if (failure.input == inputCount) stopRun(failure.code, StopSite::endTest);
    position_.input = static_cast<int>(failure.input);
    stopRun(failure.code, StopSite::recordRead);
  }
}

bool Superposition::addWholeFlows(const PassBlock& block, PassObserver& observer,
                                  RecordObserver* recordObserver) {
  const WholeFlowSums* parts = block.wholeFlows;
  if (block.failure.record != kNoRecord || !parts[0].usable || !parts[1].usable ||
      inputs_.size() > kWholeFlowsBelow) {
    return false;
  }
  // The litres as units of their last place: the block's units add to them exactly while the
  // total stays within the binade. Otherwise (the litres start from nothing, leave their binade
  // within the block, or a part was counted at another place because the litres of the blocks
  // before were not known yet) the block goes record by record.
  const double place = yearLitres_.value > 0.0 ? lastPlaceOf(yearLitres_) : 0.0;
  if (place == 0.0 || parts[0].place != place || parts[1].place != place) {
    addWholeFlowsAcrossBinades(block, observer, recordObserver);
    return true;
  }
  const std::uint64_t units = static_cast<std::uint64_t>(yearLitres_.value / place) +
                              parts[0].yearUnits + parts[1].yearUnits;
  if (units >= kBinadeUnits) {
    addWholeFlowsAcrossBinades(block, observer, recordObserver);
    return true;
  }
  writeWholeBlock(block, observer, recordObserver);
  yearLitres_ = Real48{static_cast<double>(units) * place};
  return true;
}

void Superposition::addWholeFlowsAcrossBinades(const PassBlock& block, PassObserver& observer,
                                               RecordObserver* recordObserver) {
  // The records are counted a stretch at a time, at the place of the moment: early in the year
  // the litres leave their binade often, and each time the records counted ahead at the old
  // place are counted again.
  constexpr std::uint32_t kCountedAhead = 512;
  // Each input's records are in its flows (read as flows) or its entries.
  const std::vector<std::vector<BlockEntry>>& entries = block.entries;
  const std::vector<std::vector<std::uint32_t>>& flows = block.flows;
  const std::vector<std::uint8_t>& asFlows = block.asFlows;
  const std::uint32_t records = block.records;
  // Each input's first entry of the records not yet added, and of those not yet counted.
  std::vector<std::size_t>& next = nextEntries_;
  next.assign(entries.size(), 0);
  std::vector<std::size_t>& uncounted = uncountedEntries_;
  uncounted.assign(entries.size(), 0);
  std::vector<std::uint64_t>& recordUnits = recordUnits_;
  recordUnits.resize(kCountedAhead);
  double place = yearLitres_.value > 0.0 ? lastPlaceOf(yearLitres_) : 0.0;
  std::uint64_t units = place != 0.0 ? static_cast<std::uint64_t>(yearLitres_.value / place) : 0;
  // Records [countedFrom, countedTo) have their units at `place` in recordUnits.
  std::uint32_t countedFrom = 0;
  std::uint32_t countedTo = 0;
  auto countFrom = [&](std::uint32_t from) {
    countedFrom = from;
    countedTo = std::min(records, from + kCountedAhead);
    std::fill_n(recordUnits.begin(), countedTo - from, 0);
    flowUnits_.setPlace(place);
    for (std::size_t input = 0; input < entries.size(); ++input) {
      if (asFlows[input] != 0) {
        addFlowUnits(flows[input].data() + from, countedTo - from, flowUnits_, recordUnits.data());
        continue;
      }
      std::size_t& at = uncounted[input];
      for (; entries[input][at].record < countedTo; ++at) {
        const BlockEntry& entry = entries[input][at];
        recordUnits[entry.record - from] +=
            flowUnits_.ofFlow(static_cast<std::uint32_t>(entry.value.value));
      }
    }
  };
  for (std::uint32_t record = 0; record < records; ++record) {
    if (place != 0.0 && record == countedTo) countFrom(record);
    if (place != 0.0 && units + recordUnits[record - countedFrom] < kBinadeUnits) {
      units += recordUnits[record - countedFrom];
    } else {
      // The record that leaves the binade: its values one by one, in input order, as the
      // value-by-value pass adds them; then the records after it count at the new place.
      Real48 litres{place != 0.0 ? static_cast<double>(units) * place : 0.0};
      auto addLitres = [&](Real48 value) {
        const Real48 perMinute = checked(litresPerMinuteOf(value), StopSite::yearLitresDivide);
        litres = checked(addReal(perMinute, litres), StopSite::yearLitresAdd);
      };
      for (std::size_t input = 0; input < entries.size(); ++input) {
        if (asFlows[input] != 0) {
          const std::uint32_t flow = flows[input][record];
          if (flow != 0) addLitres(Real48{static_cast<double>(flow)});
          continue;
        }
        std::size_t& at = next[input];
        while (entries[input][at].record < record) ++at;
        for (; entries[input][at].record == record; ++at) addLitres(entries[input][at].value);
        uncounted[input] = at;
      }
      if (litres.value > 0.0) {
        place = lastPlaceOf(litres);
        units = static_cast<std::uint64_t>(litres.value / place);
      }
      countedTo = record + 1;
    }
  }
  // Whole flows below kWholeFlowsBelow keep the litres far from the type's largest value: no
  // record above stops the run, and the lines may follow the litres.
  writeWholeBlock(block, observer, recordObserver);
  yearLitres_ = Real48{place != 0.0 ? static_cast<double>(units) * place : 0.0};
}

void Superposition::writeWholeBlock(const PassBlock& block, PassObserver& observer,
                                    RecordObserver* recordObserver) {
  const std::uint64_t* first = block.wholeFlows[0].stepSums.data();
  const std::uint64_t* second = block.wholeFlows[1].stepSums.data();
  if (recordObserver == nullptr) {
    writeWholeStepSums(first, second, block.records, observer);
    return;
  }
  for (std::uint32_t record = 0; record < block.records; ++record) {
    writeWholeStepSum(first[record] + second[record], observer, recordObserver);
  }
}

void Superposition::writeWholeStepSums(const std::uint64_t* first, const std::uint64_t* second,
                                       std::uint32_t records, PassObserver& observer) {
  std::uint32_t record = 0;
  while (record < records) {
    char* room = recordLineRoom(output_);
    if (room == nullptr) {
      // A full buffer is written out here, and a device or an output not written takes its
      // lines one at a time.
      writeWholeStepSum(first[record] + second[record], observer, nullptr);
      ++record;
      continue;
    }
    const std::size_t fit = (output_.buffer.size() - output_.filled) / kLongestRecordLine;
    const auto lines = static_cast<std::uint32_t>(std::min<std::size_t>(fit, records - record));
    commitRecordLine(
        output_, writeWholeRecordLines(first + record, second + record, lines, timeScale_, room));
    record += lines;
    // The progress, as if the lines had been written one at a time.
    const std::int32_t before = position_.record;
    position_.record += static_cast<std::int32_t>(lines);
    for (std::int32_t done = before / kProgressInterval * kProgressInterval + kProgressInterval;
         done <= position_.record; done += kProgressInterval) {
      observer.recordsDone(done);
    }
  }
}

void Superposition::writeWholeStepSum(std::uint64_t stepSum, PassObserver& observer,
                                      RecordObserver* recordObserver) {
  if (recordObserver != nullptr) {
    observeStepSum(Real48{static_cast<double>(stepSum)}, {}, observer, *recordObserver);
    return;
  }
  if (char* room = recordLineRoom(output_)) {
    // The common case, as in writeStepSum, without the real type.
    commitRecordLine(output_, writeWholeRecordLine(stepSum, timeScale_, room));
    ++position_.record;
    if (position_.record % kProgressInterval == 0) observer.recordsDone(position_.record);
  } else {
    writeStepSum(Real48{static_cast<double>(stepSum)}, observer);
  }
}

void Superposition::observeStepSum(Real48 stepSum, std::span<const Real48> values,
                                   PassObserver& observer, RecordObserver& recordObserver) {
  char line[kLongestRecordLine];
  const bool writing = output_.mode == FileMode::writing;
  std::size_t length = 0;
  if (writing || !(std::fabs(stepSum.value) < recordTextsFrom_)) {
    length = writeRecordLineText(stepSum, timeScale_, line);
  }
  // Without its CR LF.
  recordObserver.record(values, stepSum, std::string_view(line, length > 2 ? length - 2 : 0));
  if (writing) {
    writeCompleteRecordLine(output_, std::string_view(line, length));
    checkPendingFailure(StopSite::recordWrite);
  }
  ++position_.record;
  if (position_.record % kProgressInterval == 0) observer.recordsDone(position_.record);
}

void Superposition::writeStepSum(Real48 stepSum, PassObserver& observer) {
  if (char* room = recordLineRoom(output_)) {
    // The common case: the line goes straight into the output's buffer.
    commitRecordLine(output_, writeRecordLineText(stepSum, timeScale_, room));
  } else if (output_.mode == FileMode::writing) {
    char line[kLongestRecordLine];
    const std::size_t length = writeRecordLineText(stepSum, timeScale_, line);
    writeCompleteRecordLine(output_, std::string_view(line, length));
    checkPendingFailure(StopSite::recordWrite);
  }
  ++position_.record;
  if (position_.record % kProgressInterval == 0) observer.recordsDone(position_.record);
}

void Superposition::reportLongerInputs(PassObserver& observer) {
  for (std::size_t entry = 0; entry < inputs_.size(); ++entry) {
    bool atEnd = passInputEnded(*inputs_[entry]);
    checkPendingFailure(StopSite::lengthCheck);
    if (!atEnd) observer.longerInput(entry);
    if (inputs_[entry]->endedEarly && entry + 1 < inputs_.size()) observer.shorterInput(entry);
  }
}

double Superposition::progressFraction() const {
  if (inputs_.empty()) return 0.0;
  const PassInput& last = *inputs_.back();
  // The reading runs ahead on a thread of its own: what the last block read tells.
  if (last.rotated) {
    return static_cast<double>(position_.record) / static_cast<double>(last.recordCount);
  }
  if (last.size == 0) return 0.0;
  return static_cast<double>(lastInputOffset_) / static_cast<double>(last.size);
}

Real48 Superposition::yearLoadLitres() const {
  RealResult litres = multiplyReal(realFromInteger(timeScale_), yearLitres_);
  if (litres.overflow) stopRun(failure::kOverflow, StopSite::yearLitresMultiply);
  return litres.value;
}
