// A flow's litres per minute, the flow / 60 rounded to the real type, as the year's litres add
// it up: from a table for the whole flows below 4096 l/h that most records hold.
#pragma once

#include <array>
#include <cstdint>

#include "numbers/real48.h"

class LitresPerMinute {
 public:
  LitresPerMinute();

  // The flow / 60, exactly as divideReal gives it; overflow as it reports it.
  RealResult of(Real48 flow) const {
    if (flow.value >= 0.0 && flow.value < kTabledFlows) {
      auto whole = static_cast<std::uint32_t>(flow.value);
      if (static_cast<double>(whole) == flow.value) return RealResult{Real48{table_[whole]}};
    }
    return divideReal(flow, realFromInteger(60));
  }

 private:
  static constexpr std::uint32_t kTabledFlows = 4096;
  std::array<double, kTabledFlows> table_;
};
