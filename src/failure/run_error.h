// The one way the run fails: a failed console or file operation records a failure code, the
// check after it stops the run. A stop unwinds to the run driver, which takes the exit steps.
#pragma once

#include <cstdint>

// Failure codes the program raises itself; the file system's own codes pass through.
namespace failure {
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInputEnded = 100;  // the console ended before a time scale
inline constexpr std::uint16_t kDiskWrite = 101;
inline constexpr std::uint16_t kFileNotOpen = 103;
inline constexpr std::uint16_t kNotOpenForInput = 104;
inline constexpr std::uint16_t kNotOpenForOutput = 105;
inline constexpr std::uint16_t kInvalidNumber = 106;
inline constexpr std::uint16_t kOverflow = 205;
}  // namespace failure

// Every place that can stop the run has its own location, shown in the stop report as
// "0000:" and four hex digits of the value. Values never change once given: users quote them.
enum class StopSite : std::uint16_t {
  timeScaleRead = 0x0A10,
  timeScaleWrite = 0x0A18,
  volumeRead = 0x0A20,
  volumeWrite = 0x0A28,
  inputOpen = 0x0A30,
  outputNameRead = 0x0A40,
  outputNameWrite = 0x0A48,
  outputCreate = 0x0A50,
  noProfile = 0x0A58,
  dialogueWrite = 0x0A60,
  passWrite = 0x0B10,
  recordRead = 0x0B18,
  stepSumAdd = 0x0B20,
  yearLitresDivide = 0x0B28,
  yearLitresAdd = 0x0B30,
  recordWrite = 0x0B38,
  progressWrite = 0x0B40,
  endTest = 0x0B48,
  lengthCheck = 0x0B50,
  lengthWrite = 0x0B58,
  outputClose = 0x0B60,
  yearLitresMultiply = 0x0C10,
  summaryWrite = 0x0C18,
  summaryRead = 0x0C20,
  openingWrite = 0x0D10,
};

// How a run ends other than normally: thrown by stopRun and by the break signal, caught by the
// run driver. Carries what the exit steps need.
struct RunStop {
  int exitStatus = 0;  // the failure code, or 255 for the break signal
  bool withReport = false;
  StopSite site{};
};

namespace run_error_detail {
// The pending failure of the thread; read it through pendingFailure(). The program runs on one
// thread but for the pass's reading thread, whose failures go to the pass with each block.
// Defined here, constant-initialised, so that every use reaches it directly.
inline thread_local std::uint16_t pendingFailureCode = 0;
}  // namespace run_error_detail

// 0 when no failure is pending. The first failure is kept until the run ends.
inline std::uint16_t pendingFailure() {
  return run_error_detail::pendingFailureCode;
}
// Records a failure code unless one is pending already.
void recordFailure(std::uint16_t code);
// Forgets a pending failure: a new run (and each unit test) starts clean.
void clearPendingFailure();

// Ends the run with the stop report for `code` at `site`. Does not return.
[[noreturn]] void stopRun(std::uint16_t code, StopSite site);
// Stops the run at `site` when a failure is pending; otherwise does nothing.
inline void checkPendingFailure(StopSite site) {
  if (pendingFailure() != 0) stopRun(pendingFailure(), site);
}
// Ends the run as the break signal does: exit status 255, no report. Does not return.
[[noreturn]] void stopForBreak();

// The report line: "Runtime error NNN at 0000:XXXX." followed by CR LF.
void formatStopReport(std::uint16_t code, StopSite site, char (&line)[40], int& length);
