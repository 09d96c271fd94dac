// The flows of a profile counted by value, for the load duration curve. A profile holds few
// distinct flows (a few hundred at most in the usual profiles), so they are counted exactly;
// should a profile hold more than kMaxFlowClasses, neighbouring values are pooled in ever
// wider classes, so that the memory stays bounded whatever the profile.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

inline constexpr std::size_t kMaxFlowClasses = 4096;

// A corner of the load duration curve: the flow is reached or exceeded during `hours`.
struct DurationPoint {
  double flow = 0.0;
  double hours = 0.0;
};

class FlowHistogram {
 public:
  void add(double flow);
  // From the largest flow down to the smallest, one point a distinct flow (or class: then its
  // largest flow), with the hours at that flow or above at a step of `stepMinutes`.
  std::vector<DurationPoint> durationCurve(int stepMinutes) const;
  // The width of the pooled classes; 0 while every distinct flow has its own count.
  double classWidth() const { return classWidth_; }

 private:
  struct FlowClass {
    std::int64_t count = 0;
    double largest = 0.0;
  };
  void addToClass(double flow, std::int64_t count);
  void widenClasses();

  std::int64_t zeros_ = 0;  // most records: kept apart from the classes
  std::map<double, FlowClass> classes_;
  double classWidth_ = 0.0;
};
