// Counting flows by value in a small open-addressing table, pooling them only when a profile
// holds too many distinct flows.
#include "analysis/flow_histogram.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t kInitialSlots = 256;

// The top bits of the product, which depend on every bit of the key (the low bits of a flow
// such as 120.0 are all zero).
std::size_t slotOf(double key, std::size_t slots) {
  const auto bits = std::bit_cast<std::uint64_t>(key);
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - std::countr_zero(slots)));
}

}  // namespace

FlowHistogram::FlowHistogram() : slots_(kInitialSlots) {}

void FlowHistogram::add(double flow) {
  assert(flow != 0.0);
  // A draw-off holds its flow for a few records: the same class as last time, found at once.
  if (flow == lastFlow_) {
    ++slots_[lastSlot_].count;
    return;
  }
  if (used_ == 0 || flow > largest_) largest_ = flow;
  addToClass(flow, 1);
  if (used_ > kMaxFlowClasses) widenClasses();
}

void FlowHistogram::addToClass(double flow, std::int64_t count) {
  const double key = classWidth_ == 0.0 ? flow : std::floor(flow / classWidth_);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = slotOf(key, slots_.size());
  while (slots_[slot].count != 0 && slots_[slot].key != key) slot = (slot + 1) & mask;
  FlowClass& entry = slots_[slot];
  lastFlow_ = flow;
  lastSlot_ = slot;
  if (entry.count == 0) {
    entry.key = key;
    ++used_;
  }
  entry.count += count;
  if (used_ * 2 > slots_.size()) {
    // Twice the slots: every class goes to its place again.
    std::vector<FlowClass> previous(slots_.size() * 2);
    previous.swap(slots_);
    used_ = 0;
    lastFlow_ = 0.0;
    for (const FlowClass& old : previous) {
      if (old.count != 0) addToClass(middleFlow(old), old.count);
    }
  }
}

// Doubles the class width (the first width spreads the flows seen over half the classes)
// until the classes fit again.
void FlowHistogram::widenClasses() {
  while (used_ > kMaxFlowClasses) {
    std::vector<std::pair<double, std::int64_t>> classes;  // middle flow and count
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -smallest;
    for (const FlowClass& entry : slots_) {
      if (entry.count == 0) continue;
      classes.emplace_back(middleFlow(entry), entry.count);
      smallest = std::min(smallest, classes.back().first);
      largest = std::max(largest, classes.back().first);
    }
    double width = classWidth_ * 2.0;
    if (width == 0.0) width = (largest - smallest) / static_cast<double>(kMaxFlowClasses / 2);
    if (!(width > 0.0)) width = std::numeric_limits<double>::min();  // flows a hair apart
    classWidth_ = width;
    std::fill(slots_.begin(), slots_.end(), FlowClass{});
    used_ = 0;
    lastFlow_ = 0.0;
    for (const auto& [flow, count] : classes) addToClass(flow, count);
  }
}

double FlowHistogram::shownFlow(const FlowClass& entry) const {
  if (classWidth_ == 0.0) return entry.key;
  return std::min((entry.key + 1.0) * classWidth_, largest_);
}

double FlowHistogram::middleFlow(const FlowClass& entry) const {
  if (classWidth_ == 0.0) return entry.key;
  return (entry.key + 0.5) * classWidth_;
}

std::vector<DurationPoint> FlowHistogram::durationCurve(int stepMinutes) const {
  // The classes from the largest flow down, zero among them where it belongs.
  std::vector<std::pair<double, std::int64_t>> sorted;
  for (const FlowClass& entry : slots_) {
    if (entry.count != 0) sorted.emplace_back(shownFlow(entry), entry.count);
  }
  if (zeros_ > 0) sorted.emplace_back(0.0, zeros_);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<DurationPoint> curve;
  std::int64_t records = 0;
  for (const auto& [flow, count] : sorted) {
    records += count;
    // Hours of the records so far, rounded once.
    curve.push_back({flow, static_cast<double>(records * stepMinutes) / 60.0});
  }
  return curve;
}
