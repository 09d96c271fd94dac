// The dialogue's view of the pass: its console lines and its progress percentages.
#include "dialogue/pass_display.h"

#include "dialogue/console_lines.h"
#include "failure/run_error.h"
#include "numbers/number_format.h"

namespace {

constexpr std::int32_t kMinutesPerYear = 525600;
constexpr std::int32_t kRecordsPerReport = kMinutesPerYear / 10;

}  // namespace

void PassDisplay::passStarting() {
  writeConsoleLine(state_, StopSite::passWrite, "Please wait !");
}

// Every tenth of a one-minute year: the percentage on the progress line, shown at once.
void PassDisplay::recordsDone(std::int32_t recordCount) {
  if (recordCount % kRecordsPerReport != 0) return;
  Real48 share = divideReal(realFromInteger(recordCount), realFromInteger(kMinutesPerYear)).value;
  Real48 percent = multiplyReal(share, realFromInteger(100)).value;
  ConsoleOutput& console = state_.console.output;
  console.write(formatReal(percent, 2, 0).view());
  console.write("%  ");
  console.flush();
  checkPendingFailure(StopSite::progressWrite);
}

void PassDisplay::passEnded() {
  writeConsoleLine(state_, StopSite::passWrite, "");
}

void PassDisplay::longerInput(std::size_t) {
  writeConsoleLine(state_, StopSite::lengthWrite, "Different length of files ");
}

void superposeProfiles(RunState& state) {
  PassDisplay display(state);
  state.superposition.run(display);
}
