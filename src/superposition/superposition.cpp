// The superposition pass: one record of every input per step, their sum written as one output
// record, the running litres kept in the order the year's total depends on.
#include "superposition/superposition.h"

#include "failure/run_error.h"
#include "platform/break_signal.h"
#include "platform/file_system.h"
#include "profiles/record_line.h"

namespace {

Real48 checked(RealResult result, StopSite site) {
  if (result.overflow) stopRun(failure::kOverflow, site);
  return result.value;
}

// The read buffers of all inputs together stay within this, as far as the smallest buffer
// allows: memory must not grow much with the number of inputs.
constexpr std::size_t kAllReadBuffers = 16 * 1024 * 1024;

std::size_t readBufferSizeFor(std::size_t inputCount) {
  std::size_t share = kAllReadBuffers / (inputCount == 0 ? 1 : inputCount);
  if (share > kFileBufferSize) return kFileBufferSize;
  return share < kSmallestReadBuffer ? kSmallestReadBuffer : share;
}

}  // namespace

void Superposition::openInput(std::string_view name) {
  if (pendingFailure() != 0) return;
  auto input = std::make_unique<PassInput>();
  openForReading(input->file, name);
  if (pendingFailure() != 0) return;
  input->size = platform::sizeOfOpenFile(input->file.handle).value_or(0);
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
      char line[kLongestRecordLine];
      const std::size_t length = writeRecordLineText(stepSum, timeScale_, line);
      if constexpr (Observed) {
        recordObserver->record(values, stepSum, std::string_view(line, length - 2));
      }
      if (writing) {
        writeCompleteRecordLine(output_, std::string_view(line, length));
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
  if (last.size == 0) return 0.0;
  return static_cast<double>(readPosition(last.file)) / static_cast<double>(last.size);
}

Real48 Superposition::yearLoadLitres() const {
  RealResult litres = multiplyReal(realFromInteger(timeScale_), yearLitres_);
  if (litres.overflow) stopRun(failure::kOverflow, StopSite::yearLitresMultiply);
  return litres.value;
}
