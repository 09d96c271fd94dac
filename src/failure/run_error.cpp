// The pending failure and the stops; the run driver performs the exit steps.
#include "failure/run_error.h"

// Only the first failure code is kept, and clearPendingFailure resets it to 0. stopRun records its
// code, then throws a RunStop with a report; stopForBreak throws status 255 without one.
// formatStopReport builds the 33-character report line.
void recordFailure(std::uint16_t code) {
  if (run_error_detail::pendingFailureCode == 0) run_error_detail::pendingFailureCode = code;
}

void clearPendingFailure() {
  run_error_detail::pendingFailureCode = 0;
}

void stopRun(std::uint16_t code, StopSite site) {
  recordFailure(code);
  throw RunStop{code, true, site};
}

void stopForBreak() {
  throw RunStop{255, false, StopSite{}};
}

void formatStopReport(std::uint16_t code, StopSite site, char (&line)[40], int& length) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char* prefix = "Runtime error ";
  length = 0;
  for (const char* p = prefix; *p != '\0'; ++p) line[length++] = *p;
  // The code is written as three decimal digits and the site as four hex digits. For example, code
  // 106 at recordRead gives "Runtime error 106 at 0000:0B18."
  line[length++] = static_cast<char>('0' + code / 100 % 10);
  line[length++] = static_cast<char>('0' + code / 10 % 10);
  line[length++] = static_cast<char>('0' + code % 10);
  for (const char* p = " at 0000:"; *p != '\0'; ++p) line[length++] = *p;
  auto offset = static_cast<std::uint16_t>(site);
  for (int shift = 12; shift >= 0; shift -= 4) line[length++] = kHex[(offset >> shift) & 0xF];
  line[length++] = '.';
  line[length++] = '\r';
  line[length++] = '\n';
}
