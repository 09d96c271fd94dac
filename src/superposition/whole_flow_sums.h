// A block's records summed as whole flows, for a part of the inputs: each record's sum, and the
// units by which the values raise the year's litres. Most profiles hold only whole flows, and
// whole numbers add exactly in any order: the parts can be summed apart, on different threads,
// each input just after it was read, and put together.
#pragma once

#include <cstdint>
#include <vector>

#include "superposition/flow_units.h"
#include "superposition/input_block.h"

struct WholeFlowSums {
  // Every non-zero value of the part was a whole flow below kWholeFlowsBelow, and the units
  // stayed below a binade's: otherwise the block is added value by value.
  bool usable = false;
  double place = 0.0;                   // the place the units are counted at (0: not counted)
  std::uint64_t yearUnits = 0;          // at that place
  std::vector<std::uint64_t> stepSums;  // each record's sum, for the block's records
};

// Starts the sums of a part of a block of `records` records, its units counted at `units`'
// place (unless that is 0).
void startWholeFlows(std::uint32_t records, const FlowUnits& units, WholeFlowSums& sums);

// Adds one input's non-zero records of the block, ending with kNoRecord; those at or past the
// block's records (read ahead of a failure) are left out. `wholeFlows`: the reading found every
// one a whole flow below kWholeFlowsBelow (BlockRead::wholeFlows); otherwise the part cannot be
// summed so.
void sumInputWholeFlows(const std::vector<BlockEntry>& entries, bool wholeFlows, FlowUnits& units,
                        WholeFlowSums& sums);

// Adds one input's records of the block read as flows (see readInputBlock), each record's flow
// in its place; those at or past the block's records are left out.
void sumInputFlows(const std::vector<std::uint32_t>& flows, FlowUnits& units, WholeFlowSums& sums);

// Adds the units of `count` records' flows to the records' units in `recordUnits`.
void addFlowUnits(const std::uint32_t* flows, std::uint32_t count, FlowUnits& units,
                  std::uint64_t* recordUnits);
