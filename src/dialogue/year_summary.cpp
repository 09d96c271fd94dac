// The year summary: litres of the year, the entered daily total, the new file, the wait.
#include "dialogue/year_summary.h"

#include "dialogue/console_lines.h"
#include "failure/run_error.h"
#include "numbers/number_format.h"

void reportYearSummary(RunState& state) {
  // Taken from the superposition after the pass has run.
  state.yearLitres = state.superposition.yearLoadLitres();
  writeConsoleLine(state, StopSite::summaryWrite,
                   "    Total load during the year = ", formatReal(state.yearLitres, 6, 0).view(),
                   " litres");
  // Zero after checkMinimumCount accepted a single profile; then the daily line is left out.
  if (state.totalDailyVolume != 0) {
    writeConsoleLine(state, StopSite::summaryWrite, "                               = 365 days * ",
                     formatInteger(state.totalDailyVolume, 0).view(), " l/day");
  }
  writeConsoleLine(state, StopSite::summaryWrite, "");
  writeConsoleLine(state, StopSite::summaryWrite,
                   "New file: ", state.profileNames[state.profileCount + 1].view());
  writeConsoleLine(state, StopSite::summaryWrite, " <return> ");
  // Waits for the user's line end; the answer itself is dropped.
  skipRestOfLine(state.console.input);
  checkPendingFailure(StopSite::summaryRead);
}
