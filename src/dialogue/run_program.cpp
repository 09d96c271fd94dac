// The run driver: initial state, the two opening lines, the three phases, the exit steps.
#include "dialogue/run_program.h"

#include "dialogue/parameter_dialogue.h"
#include "dialogue/pass_display.h"
#include "dialogue/run_state.h"
#include "dialogue/year_summary.h"
#include "failure/run_error.h"
#include "platform/break_signal.h"
#include "platform/console.h"

namespace {

// The run's one state; it holds all buffers, so it lives outside the stack.
RunState gRunState;

void startRun(RunState& state) {
  state.allOriginal = true;
  state.hasIdentical = false;
  state.totalDailyVolume = 0;
  state.dailyVolumes[0] = 0;
  state.entryCount = 0;
  state.console.output.writeLineEnd();
  state.console.output.writeLineEnd();
  state.console.output.endStatement();
  checkPendingFailure(StopSite::openingWrite);
}

// The exit steps: no temporary output is left, the console gets all its text, then the
// report of a stop. Failures on the way are ignored: the status is given in any case.
int endRun(RunState& state, const RunStop& stop) {
  state.superposition.discardOutput();
  clearPendingFailure();
  state.console.output.flushAtExit();
  platform::removeBreakHandling();
  if (stop.withReport) {
    char line[40];
    int length = 0;
    formatStopReport(static_cast<std::uint16_t>(stop.exitStatus), stop.site, line, length);
    platform::writeStandardOutputUnbuffered(line, static_cast<std::size_t>(length));
  }
  return stop.exitStatus;
}

}  // namespace

int runProgram() {
  RunState& state = gRunState;
  clearPendingFailure();
  platform::installBreakHandling();
  try {
    startRun(state);
    runParameterDialogue(state);
    superposeProfiles(state);
    reportYearSummary(state);
    // A console that took none of the run's text must not end in silent success.
    state.console.output.flush();
    checkPendingFailure(StopSite::summaryWrite);
  } catch (const RunStop& stop) {
    return endRun(state, stop);
  }
  return endRun(state, RunStop{0, false, StopSite{}});
}
