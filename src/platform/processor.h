// What the processor lets the program use beyond the baseline of its architecture.
#pragma once

namespace platform {

// Whether the processor and the system let the program use AVX2 instructions. Where the C
// library tells what it found at its own start (glibc on x86-64), it is asked: asking the
// processor again costs every run some instructions that a virtual machine must trap.
bool processorHasAvx2();

}  // namespace platform
