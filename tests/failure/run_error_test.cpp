// The stop report's exact form and the pending-failure rule.
#include "failure/run_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The report is taken only up to the length that formatStopReport sets, not up to a terminator.
std::string report(std::uint16_t code, StopSite site) {
  char line[40];
  int length = 0;
  formatStopReport(code, site, line, length);
  return std::string(line, static_cast<std::size_t>(length));
}

// The code is padded with zeros to three digits and the segment is always 0000. The site becomes
// four upper-case hex digits, and the line ends with a full stop and CRLF.
TEST(StopReport, CodeHasThreeDigitsAndLocationIsUpperCaseHex) {
  EXPECT_EQ(report(2, static_cast<StopSite>(0x0AD1)), "Runtime error 002 at 0000:0AD1.\r\n");
  EXPECT_EQ(report(106, StopSite::timeScaleRead), "Runtime error 106 at 0000:0A10.\r\n");
  EXPECT_EQ(report(205, static_cast<StopSite>(0xBEEF)), "Runtime error 205 at 0000:BEEF.\r\n");
}

TEST(PendingFailure, FirstFailureIsKeptAndCheckStops) {
  // The pending failure is shared state, so it is cleared before and after the test to keep it
  // apart from other tests.
  clearPendingFailure();
  checkPendingFailure(StopSite::recordRead);  // nothing pending: no stop
  recordFailure(106);
  // The second failure, 101, does not replace the first, 106.
  recordFailure(101);
  EXPECT_EQ(pendingFailure(), 106);
  try {
    checkPendingFailure(StopSite::recordRead);
    FAIL() << "a pending failure must stop the run";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exitStatus, 106);
    EXPECT_TRUE(stop.withReport);
    EXPECT_EQ(stop.site, StopSite::recordRead);
  }
  clearPendingFailure();
}

TEST(PendingFailure, BreakEndsWithoutReport) {
  try {
    // A break stops the run with status 255 and no report line.
    stopForBreak();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exitStatus, 255);
    EXPECT_FALSE(stop.withReport);
  }
}

}  // namespace
