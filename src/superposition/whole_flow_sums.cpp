// A block's records summed as whole flows, for a part of the inputs.
#include "superposition/whole_flow_sums.h"

#include <algorithm>
#include <cstring>

void startWholeFlows(std::uint32_t records, const FlowUnits& units, WholeFlowSums& sums) {
  sums.usable = true;
  sums.place = units.place();
  sums.yearUnits = 0;
  sums.stepSums.assign(records, 0);
}

namespace {

// True when the four flows at `flows` are all zero.
bool fourZeros(const std::uint32_t* flows) {
  std::uint64_t firstTwo = 0;
  std::uint64_t lastTwo = 0;
  std::memcpy(&firstTwo, flows, 8);
  std::memcpy(&lastTwo, flows + 2, 8);
  return (firstTwo | lastTwo) == 0;
}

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

void sumInputFlows(const std::vector<std::uint32_t>& flows, FlowUnits& units, WholeFlowSums& sums) {
  if (!sums.usable) return;
  const std::size_t records = std::min(flows.size(), sums.stepSums.size());
  const std::uint32_t* flow = flows.data();
  std::uint64_t* stepSums = sums.stepSums.data();
  for (std::size_t record = 0; record < records; ++record) stepSums[record] += flow[record];
  if (sums.place != 0.0) {
    // Four records at a time: four zero records are skipped at once, and among four with a
    // flow the zero records count (as 0) without a test, which a busy profile would mispredict.
    std::uint64_t yearUnits = sums.yearUnits;
    std::size_t record = 0;
    for (; record + 4 <= records; record += 4) {
      if (fourZeros(flow + record)) continue;
      yearUnits += units.ofFlow(flow[record]) + units.ofFlow(flow[record + 1]) +
                   units.ofFlow(flow[record + 2]) + units.ofFlow(flow[record + 3]);
    }
    for (; record < records; ++record) yearUnits += units.ofFlow(flow[record]);
    sums.yearUnits = yearUnits;
  }
  // As for entries: the units stay far from wrapping round.
  if (sums.yearUnits >= kBinadeUnits) sums.usable = false;
}

void addFlowUnits(const std::uint32_t* flows, std::uint32_t count, FlowUnits& units,
                  std::uint64_t* recordUnits) {
  std::uint32_t record = 0;
  // As in sumInputFlows: four zero records skipped at once.
  for (; record + 4 <= count; record += 4) {
    if (fourZeros(flows + record)) continue;
    for (std::uint32_t k = record; k < record + 4; ++k) recordUnits[k] += units.ofFlow(flows[k]);
  }
  for (; record < count; ++record) recordUnits[record] += units.ofFlow(flows[record]);
}
