// The superposition pass: one record of every input per step, their sum written as one output
// record, the running litres kept in the order the year's total depends on.
#include "superposition/superposition.h"

#include "failure/run_error.h"
#include "platform/break_signal.h"
#include "platform/file_system.h"

namespace {

Real48 checked(RealResult result, StopSite site) {
  if (result.overflow) stopRun(failure::kOverflow, site);
  return result.value;
}

}  // namespace

void Superposition::openInput(std::string_view name) {
  if (pendingFailure() != 0) return;
  auto input = std::make_unique<PassInput>();
  openForReading(input->file, name);
  if (pendingFailure() == 0) inputs_.push_back(std::move(input));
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
    if (platform::identityOfOpenFile(input->file.handle) == target) return true;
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
  const Real48 sixty = realFromInteger(60);
  const bool writing = output_.mode == FileMode::writing;
  std::vector<Real48> values(Observed ? inputs_.size() : 0);
  yearLitres_ = Real48{};
  position_ = PassPosition{};
  observer.passStarting();
  bool lastInputEnded = inputs_.empty();
  while (!lastInputEnded) {
    if (platform::breakRequested()) stopForBreak();
    Real48 stepSum;
    for (std::size_t entry = 0; entry < inputs_.size(); ++entry) {
      PassInput& input = *inputs_[entry];
      Real48 value;
      if (input.rotated) {
        value = takePassValue(input);
      } else if (!takeZeroRecord(input.file)) {
        // An exact zero adds nothing to either sum, and most records of a profile are zero.
        // Only here, off the common path, can an input be found to have ended already.
        if (atFileEnd(input.file)) input.endedEarly = true;
        value = readRecordValueInGeneral(input.file);
      }
      if (pendingFailure() != 0) {
        position_.input = static_cast<int>(entry);
        stopRun(pendingFailure(), StopSite::recordRead);
      }
      if constexpr (Observed) values[entry] = value;
      if (value.value == 0.0) continue;
      // The year's litres take each value / 60; the step's sum takes the value itself.
      Real48 litresPerMinute = checked(divideReal(value, sixty), StopSite::yearLitresDivide);
      yearLitres_ = checked(addReal(litresPerMinute, yearLitres_), StopSite::yearLitresAdd);
      stepSum = checked(addReal(stepSum, value), StopSite::stepSumAdd);
    }
    position_.input = -1;
    if (writing || Observed) {
      NumberText text = formatRecordText(stepSum, timeScale_);
      if constexpr (Observed) recordObserver->record(values, stepSum, text.view());
      if (writing) {
        writeRecordLine(output_, text.view());
        checkPendingFailure(StopSite::recordWrite);
      }
    }
    ++position_.record;
    if (position_.record % kProgressInterval == 0) observer.recordsDone(position_.record);
    // The last input's end decides the end of the pass.
    lastInputEnded = passInputEnded(*inputs_.back());
    checkPendingFailure(StopSite::endTest);
  }
  observer.passEnded();
  reportLongerInputs(observer);
  if (writing) {
    closeTextFile(output_);
    checkPendingFailure(StopSite::outputClose);
  }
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
  if (last.rotated) {
    return static_cast<double>(last.recordsTaken) / static_cast<double>(last.recordCount);
  }
  std::optional<std::uint64_t> size = platform::sizeOfOpenFile(last.file.handle);
  if (!size || *size == 0) return 0.0;
  return static_cast<double>(readPosition(last.file)) / static_cast<double>(*size);
}

Real48 Superposition::yearLoadLitres() const {
  RealResult litres = multiplyReal(realFromInteger(timeScale_), yearLitres_);
  if (litres.overflow) stopRun(failure::kOverflow, StopSite::yearLitresMultiply);
  return litres.value;
}
