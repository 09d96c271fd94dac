// A flow's litres per minute, the flow / 60 rounded to the real type, as the year's litres add
// it up: by integer arithmetic for the flows of every profile, by the division otherwise.
#pragma once

#include "numbers/real48.h"
#include "numbers/small_quotients.h"

// The flow / 60, exactly as divideReal gives it; overflow as it reports it.
inline RealResult litresPerMinuteOf(Real48 flow) {
  if (std::optional<Real48> quick = quickPerMinute(flow)) return RealResult{*quick};
  return divideReal(flow, realFromInteger(60));
}
