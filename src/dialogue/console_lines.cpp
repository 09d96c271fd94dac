// Whole console lines as the run writes them.
#include "dialogue/console_lines.h"

void writeConsoleLine(RunState& state, StopSite site, std::string_view first,
                      std::string_view second, std::string_view third) {
  ConsoleOutput& output = state.console.output;
  output.write(first);
  output.write(second);
  output.write(third);
  output.writeLineEnd();
  output.endStatement();
  checkPendingFailure(site);
}
