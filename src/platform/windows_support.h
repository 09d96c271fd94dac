// What the Windows platform file shares with its tests: the program's code for a system error.
// Included only by src/platform/platform_windows.cpp and the Windows tests.
#pragma once

namespace platform::windows {

// The program's failure code for a Windows system error (a DWORD): the DOS codes below 100 as
// they are, the device errors 19 to 31 as 150 to 162, others of the same meaning as their DOS
// code, and 162 (general failure) for every other error. Never 0 and never 255.
int failureCode(unsigned long error);

}  // namespace platform::windows
