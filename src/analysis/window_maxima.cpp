// Running window sums: the tenths added and taken away exactly, the rare rests of flows that
// are not tenths counted again from the ring once every run length so that they cannot drift.
#include "analysis/window_maxima.h"

#include <algorithm>
#include <cassert>

WindowMaxima::WindowMaxima(const std::vector<std::int64_t>& lengths) : running_(lengths.size()) {
  std::int64_t longest = 1;
  for (std::int64_t length : lengths) {
    assert(length >= 1);
    maxima_.push_back({length, std::nullopt, 0});
    longest = std::max(longest, length);
  }
  // One more than the longest run: the record that leaves a run is still there.
  ring_.resize(static_cast<std::size_t>(longest) + 1);
}

void WindowMaxima::add(FlowParts parts) {
  const std::size_t size = ring_.size();
  ring_[next_] = parts;
  for (std::size_t w = 0; w < maxima_.size(); ++w) {
    WindowMaximum& maximum = maxima_[w];
    Running& running = running_[w];
    running.sum.add(parts);
    const auto length = static_cast<std::size_t>(maximum.length);
    if (records_ >= maximum.length) running.sum.subtract(ring_[(next_ + size - length) % size]);
    if (running.sum.hasRest() && ++running.sinceRestCount >= maximum.length) recountRest(w);
    if (records_ + 1 < maximum.length) continue;
    if (!maximum.largest || maximum.largest->isLess(running.sum)) {
      maximum.largest = running.sum;
      maximum.firstRecord = records_ + 1 - maximum.length;
    }
  }
  next_ = (next_ + 1) % size;
  ++records_;
}

void WindowMaxima::recountRest(std::size_t window) {
  const std::size_t size = ring_.size();
  const auto count = static_cast<std::size_t>(std::min(maxima_[window].length, records_ + 1));
  long double rest = 0.0L;
  for (std::size_t back = 0; back < count; ++back) rest += ring_[(next_ + size - back) % size].rest;
  running_[window].sum.setRest(rest);
  running_[window].sinceRestCount = 0;
}
