// Numbers in exported files: the shortest decimal text that reads back to the same double, and
// the double that a flow of the real type stands for.
#pragma once

#include <cstdint>

#include "numbers/bounded_text.h"
#include "numbers/real48.h"

using ShortestText = BoundedText<32>;

// "0.016666666666666666", "240", "1e-07"; a zero is "0", never "-0".
ShortestText shortestText(double x);
ShortestText wholeNumberText(std::int64_t n);

// The double nearest to the shortest decimal that reads as this real: 12.3 for the real read
// from "12.3", not the real's own binary value 12.2999999999997...; exported numbers are what
// the profile says, not the traces of the real type's rounding. Keeps the order of reals.
double decimalDouble(Real48 x);
