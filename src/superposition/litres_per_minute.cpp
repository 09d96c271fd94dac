// The table of litres per minute of the whole flows below 4096 l/h.
#include "superposition/litres_per_minute.h"

LitresPerMinute::LitresPerMinute() {
  for (std::uint32_t flow = 0; flow < kTabledFlows; ++flow) {
    table_[flow] = divideReal(realFromInteger(static_cast<std::int32_t>(flow)), realFromInteger(60))
                       .value.value;
  }
}
