// Numbers rendered as text: integers and fixed-point reals, right-aligned in a width.
// Formatting never fails; a text longer than the width is used whole.
#pragma once

#include <cstdint>

#include "numbers/bounded_text.h"
#include "numbers/real48.h"

// Decimal digits of n with a minus sign when negative, blanks in front up to the width.
NumberText formatInteger(std::int32_t n, int width);

// |x| rounded to `decimals` places (ties away from zero), at most 11 significant digits
// (further positions show 0), "-" for any negative x, blanks in front up to the width.
NumberText formatReal(Real48 x, int width, int decimals);
