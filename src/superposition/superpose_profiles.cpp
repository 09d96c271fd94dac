// The superposition pass: one record of every input per step, their sum written as one output
// record, the running litres kept in the order the year's total depends on.
#include "superposition/superpose_profiles.h"

#include "dialogue/console_lines.h"
#include "failure/run_error.h"
#include "numbers/number_format.h"
#include "platform/break_signal.h"
#include "profiles/text_file.h"

namespace {

constexpr std::int32_t kMinutesPerYear = 525600;
constexpr std::int32_t kRecordsPerReport = kMinutesPerYear / 10;

Real48 checked(RealResult result, StopSite site) {
  if (result.overflow) stopRun(failure::kOverflow, site);
  return result.value;
}

// Adds one value to the step's sum and, as value / 60, to the year's litres. An exact zero
// changes neither sum.
void addValue(RunState& state, Real48 sixty) {
  if (state.recordValue.value == 0.0) return;
  Real48 litresPerMinute =
      checked(divideReal(state.recordValue, sixty), StopSite::yearLitresDivide);
  state.yearLitres = checked(addReal(litresPerMinute, state.yearLitres), StopSite::yearLitresAdd);
  state.stepSum = checked(addReal(state.stepSum, state.recordValue), StopSite::stepSumAdd);
}

void writeRecord(RunState& state, TextFile& output) {
  NumberText& text = state.timeScale == 60 ? state.recordText7 : state.recordText6;
  text = formatRecordText(state.stepSum, state.timeScale);
  writeRecordLine(output, text.view());
  checkPendingFailure(StopSite::recordWrite);
}

// Every tenth of a one-minute year: the percentage on the progress line, shown at once.
void reportProgress(RunState& state) {
  if (state.recordCount % kRecordsPerReport != 0) return;
  Real48 share =
      divideReal(realFromInteger(state.recordCount), realFromInteger(kMinutesPerYear)).value;
  Real48 percent = multiplyReal(share, realFromInteger(100)).value;
  ConsoleOutput& console = state.console.output;
  console.write(formatReal(percent, 2, 0).view());
  console.write("%  ");
  console.flush();
  checkPendingFailure(StopSite::progressWrite);
}

void reportLongerInputs(RunState& state) {
  for (int entry = 1; entry <= state.profileCount; ++entry) {
    bool atEnd = atFileEnd(state.profileFiles[entry]);
    checkPendingFailure(StopSite::lengthCheck);
    if (!atEnd) writeConsoleLine(state, StopSite::lengthWrite, "Different length of files ");
  }
}

}  // namespace

void superposeProfiles(RunState& state) {
  const Real48 sixty = realFromInteger(60);
  TextFile& output = state.profileFiles[state.profileCount + 1];
  state.yearLitres = Real48{};
  writeConsoleLine(state, StopSite::passWrite, "Please wait !");
  state.recordCount = 0;
  bool lastInputEnded = false;
  while (!lastInputEnded) {
    if (platform::breakRequested()) stopForBreak();
    state.stepSum = Real48{};
    for (int entry = 1; entry <= state.profileCount; ++entry) {
      // An exact zero adds nothing to either sum, and most records of a profile are zero.
      if (takeZeroRecord(state.profileFiles[entry])) continue;
      state.recordValue = readRecordValueInGeneral(state.profileFiles[entry]);
      checkPendingFailure(StopSite::recordRead);
      addValue(state, sixty);
    }
    // The running index ends on the last input, whose end decides the end of the pass.
    if (state.profileCount > 0) state.entryCount = state.profileCount;
    writeRecord(state, output);
    ++state.recordCount;
    reportProgress(state);
    lastInputEnded = atFileEnd(state.profileFiles[state.entryCount]);
    checkPendingFailure(StopSite::endTest);
  }
  writeConsoleLine(state, StopSite::passWrite, "");
  reportLongerInputs(state);
  closeTextFile(output);
  checkPendingFailure(StopSite::outputClose);
}
