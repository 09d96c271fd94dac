// The largest sum of flows over runs of consecutive records, for several run lengths at once.
// Only the records that are not zero are handed in: a run's sum changes only where such a
// record enters or leaves it, so that most of a profile, its zeros, costs nothing. The records
// kept are those of the longest run: memory set by the windows, not by the profile's length.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/exact_sum.h"

struct WindowMaximum {
  std::int64_t length = 0;          // records in a run
  std::optional<ExactSum> largest;  // empty while the profile is shorter than a run
  std::int64_t firstRecord = 0;     // where the first run with the largest sum starts (from 0)
};

class WindowMaxima {
 public:
  // Every length must be at least 1.
  explicit WindowMaxima(const std::vector<std::int64_t>& lengths);
  // A record that is not zero, at `record` (from 0), after every earlier one handed in.
  void add(std::int64_t record, FlowParts parts);
  // The profile has ended after `records` records. Call once, after the last add.
  void finish(std::int64_t records);
  const std::vector<WindowMaximum>& maxima() const { return maxima_; }

 private:
  struct Entry {
    std::int64_t record = 0;
    FlowParts parts;
  };
  struct Running {
    ExactSum sum;
    std::uint64_t oldest = 0;  // the first entry still in the run (a count of entries)
    std::int64_t entersSinceRestCount = 0;
  };
  const Entry& entry(std::uint64_t number) const { return ring_[number & mask_]; }
  void leaveBefore(std::size_t window, std::int64_t position);
  void reach(std::size_t window, std::int64_t position);
  void offer(std::size_t window, std::int64_t runEnd);
  void recountRest(std::size_t window);

  std::vector<WindowMaximum> maxima_;
  std::vector<Running> running_;
  std::vector<Entry> ring_;  // the latest records that are not zero, by entry number
  std::uint64_t mask_ = 0;   // the ring's size less one
  std::uint64_t entries_ = 0;
};
