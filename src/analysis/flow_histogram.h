// The flows of a profile counted by value, for the load duration curve. A profile holds few
// distinct flows (a few hundred to a few thousand in the usual profiles), so they are counted
// exactly; should a profile hold more than kMaxFlowClasses, neighbouring values are pooled in
// ever wider classes, so that the memory stays bounded whatever the profile.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr std::size_t kMaxFlowClasses = 4096;

// A corner of the load duration curve: the flow is reached or exceeded during `hours`.
struct DurationPoint {
  double flow = 0.0;
  double hours = 0.0;
};

class FlowHistogram {
 public:
  FlowHistogram();
  // A flow that is not zero.
  void add(double flow);
  // `count` records of flow zero, most of a profile, counted apart.
  void addZeros(std::int64_t count) { zeros_ += count; }
  // From the largest flow down to the smallest, one point a distinct flow (or class: then its
  // largest flow), with the hours at that flow or above at a step of `stepMinutes`.
  std::vector<DurationPoint> durationCurve(int stepMinutes) const;
  // The width of the pooled classes; 0 while every distinct flow has its own count.
  double classWidth() const { return classWidth_; }

 private:
  struct FlowClass {
    double key = 0.0;        // the flow, or the class number while pooled
    std::int64_t count = 0;  // 0: a free slot
  };
  void addToClass(double flow, std::int64_t count);
  void widenClasses();
  // The flow a class stands for: its own, or the top of a pooled class (at most the largest).
  double shownFlow(const FlowClass& entry) const;
  // Its own flow, or the middle of a pooled class: where it goes when the classes change.
  double middleFlow(const FlowClass& entry) const;

  std::int64_t zeros_ = 0;
  // Open addressing on the key's bits, at most half full.
  std::vector<FlowClass> slots_;
  std::size_t used_ = 0;
  double lastFlow_ = 0.0;  // the flow last counted (0: none) and its slot
  std::size_t lastSlot_ = 0;
  double classWidth_ = 0.0;
  double largest_ = 0.0;  // of the flows added
};
