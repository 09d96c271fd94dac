// A block's records summed as whole flows, for a part of the inputs.
#include "superposition/whole_flow_sums.h"

void startWholeFlows(std::uint32_t records, const FlowUnits& units, WholeFlowSums& sums) {
  sums.usable = true;
  sums.place = units.place();
  sums.yearUnits = 0;
  sums.stepSums.assign(records, 0);
}

namespace {

// The sums of entries known to be whole flows: the common case, without checks.
void sumKnownWholeFlows(const std::vector<BlockEntry>& entries, std::uint32_t records,
                        bool counting, FlowUnits& units, WholeFlowSums& sums) {
  std::uint64_t* stepSums = sums.stepSums.data();
  std::uint64_t yearUnits = sums.yearUnits;
  for (const BlockEntry& entry : entries) {
    if (entry.record >= records) break;
    const auto flow = static_cast<std::uint32_t>(entry.value.value);
    stepSums[entry.record] += flow;
    if (counting) yearUnits += units.ofFlow(flow);
  }
  sums.yearUnits = yearUnits;
}

}  // namespace

void sumInputWholeFlows(const std::vector<BlockEntry>& entries, bool wholeFlows, FlowUnits& units,
                        WholeFlowSums& sums) {
  if (!sums.usable) return;
  if (!wholeFlows) {
    sums.usable = false;
    return;
  }
  const auto records = static_cast<std::uint32_t>(sums.stepSums.size());
  // Two loops, so that the common one does not ask whether to count.
  if (sums.place != 0.0) {
    sumKnownWholeFlows(entries, records, true, units, sums);
  } else {
    sumKnownWholeFlows(entries, records, false, units, sums);
  }
  // Also keeps the units far from wrapping round: one input's block adds fewer than 2^52.
  if (sums.yearUnits >= kBinadeUnits) sums.usable = false;
}
