// Decimal text to the real type, correctly rounded: a fast path for short numbers and an
// exact comparison with big integers where the fast path cannot decide.
#pragma once

#include <string_view>

#include "numbers/real48.h"

// The magnitude of mantissa x 10^exponent, where the mantissa holds decimal digits and at most
// one point (already checked). Overflow when it rounds beyond the largest real; zero when it
// rounds below the smallest.
RealResult decimalToReal(std::string_view mantissa, int exponent);
