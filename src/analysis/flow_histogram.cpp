// Counting flows by value, pooling them only when a profile holds too many distinct flows.
#include "analysis/flow_histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

void FlowHistogram::add(double flow) {
  if (flow == 0.0) {
    ++zeros_;
    return;
  }
  addToClass(flow, 1);
  if (classes_.size() > kMaxFlowClasses) widenClasses();
}

void FlowHistogram::addToClass(double flow, std::int64_t count) {
  double key = classWidth_ == 0.0 ? flow : std::floor(flow / classWidth_);
  FlowClass& entry = classes_[key];
  entry.largest = entry.count == 0 ? flow : std::max(entry.largest, flow);
  entry.count += count;
}

// Doubles the class width (the first width spreads the flows seen over half the classes)
// until the classes fit again.
void FlowHistogram::widenClasses() {
  while (classes_.size() > kMaxFlowClasses) {
    double smallest = classes_.begin()->second.largest;
    double largest = smallest;
    for (const auto& [key, entry] : classes_) {
      smallest = std::min(smallest, entry.largest);
      largest = std::max(largest, entry.largest);
    }
    double width = classWidth_ * 2.0;
    if (width == 0.0) width = (largest - smallest) / static_cast<double>(kMaxFlowClasses / 2);
    if (!(width > 0.0)) width = std::numeric_limits<double>::min();  // flows a hair apart
    std::map<double, FlowClass> previous;
    previous.swap(classes_);
    classWidth_ = width;
    for (const auto& [key, entry] : previous) addToClass(entry.largest, entry.count);
  }
}

std::vector<DurationPoint> FlowHistogram::durationCurve(int stepMinutes) const {
  std::vector<DurationPoint> curve;
  std::int64_t records = 0;
  // Hours of `records` records, rounded once.
  auto hours = [stepMinutes](std::int64_t records) {
    return static_cast<double>(records * stepMinutes) / 60.0;
  };
  bool zerosDone = zeros_ == 0;
  for (auto it = classes_.rbegin(); it != classes_.rend(); ++it) {
    if (!zerosDone && it->second.largest < 0.0) {
      records += zeros_;
      curve.push_back({0.0, hours(records)});
      zerosDone = true;
    }
    records += it->second.count;
    curve.push_back({it->second.largest, hours(records)});
  }
  if (!zerosDone) {
    records += zeros_;
    curve.push_back({0.0, hours(records)});
  }
  return curve;
}
