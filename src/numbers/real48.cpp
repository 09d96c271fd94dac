// The real type's arithmetic: the double result plus its exact error, rounded once to 40 bits.
#include "numbers/real48.h"

#include <cmath>

RealResult multiplyReal(Real48 a, Real48 b) {
  double product = a.value * b.value;
  return roundToReal(product, std::fma(a.value, b.value, -product));
}

Real48 realFromInteger(std::int32_t n) {
  return Real48{static_cast<double>(n)};
}
