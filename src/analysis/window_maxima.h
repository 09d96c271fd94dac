// The largest sum of flows over runs of consecutive records, for several run lengths at once,
// from one ring of the latest records as long as the longest run: memory set by the windows,
// not by the length of the profile.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/exact_sum.h"

struct WindowMaximum {
  std::int64_t length = 0;          // records in a run
  std::optional<ExactSum> largest;  // empty while fewer records than a run have come
  std::int64_t firstRecord = 0;     // where the first run with the largest sum starts (from 0)
};

class WindowMaxima {
 public:
  // Every length must be at least 1.
  explicit WindowMaxima(const std::vector<std::int64_t>& lengths);
  void add(FlowParts parts);
  const std::vector<WindowMaximum>& maxima() const { return maxima_; }

 private:
  struct Running {
    ExactSum sum;
    std::int64_t sinceRestCount = 0;
  };
  void recountRest(std::size_t window);

  std::vector<WindowMaximum> maxima_;
  std::vector<Running> running_;
  std::vector<FlowParts> ring_;  // the latest records; ring_[next_] is the oldest
  std::size_t next_ = 0;
  std::int64_t records_ = 0;
};
