// Window sums moved from event to event: a record entering at its own position, leaving at its
// position plus the run length. Between two events a sum holds, so the first run of each stretch
// is the only one to compare. The tenths are added and taken away exactly; the rare rests of
// flows that are no tenths are counted again from the ring now and then, so they cannot drift.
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
  // The records of the longest run, one that leaves as the next arrives, and that one; a power
  // of two for the mask.
  std::size_t size = 1;
  while (size < static_cast<std::size_t>(longest) + 2) size *= 2;
  ring_.resize(size);
  mask_ = size - 1;
}

// The run ending at `position` is about to change: the first full run (ending at length - 1)
// holds the sum of everything before, if no event has offered it.
void WindowMaxima::reach(std::size_t window, std::int64_t position) {
  WindowMaximum& maximum = maxima_[window];
  if (!maximum.largest && position > maximum.length - 1) {
    maximum.largest = running_[window].sum;
    maximum.firstRecord = 0;
  }
}

// The run ending at `runEnd` has just changed: a larger sum than all before it is the new most.
// Asked at every record that enters or leaves a run, in every window: always inlined, which
// the compiler left to a call (`stats` over 14 one-minute years took 0.95x its time).
[[gnu::always_inline]] inline void WindowMaxima::offer(std::size_t window, std::int64_t runEnd) {
  WindowMaximum& maximum = maxima_[window];
  if (runEnd < maximum.length - 1) return;
  const ExactSum& sum = running_[window].sum;
  if (!maximum.largest || maximum.largest->isLess(sum)) {
    maximum.largest = sum;
    maximum.firstRecord = runEnd - maximum.length + 1;
  }
}

// The records whose leaving comes before `position` leave, each at its own position.
void WindowMaxima::leaveBefore(std::size_t window, std::int64_t position) {
  Running& running = running_[window];
  const std::int64_t length = maxima_[window].length;
  while (running.oldest < entries_ && entry(running.oldest).record + length < position) {
    const std::int64_t leavingAt = entry(running.oldest).record + length;
    reach(window, leavingAt);
    running.sum.subtract(entry(running.oldest).parts);
    ++running.oldest;
    offer(window, leavingAt);
  }
}

void WindowMaxima::add(std::int64_t record, FlowParts parts) {
  // The entries still in some run came within the longest run before the last record: the
  // ring has room for one more.
  ring_[entries_ & mask_] = {record, parts};
  ++entries_;
  for (std::size_t w = 0; w < maxima_.size(); ++w) {
    Running& running = running_[w];
    // Asked here first: in a short window, mostly nothing leaves before the record.
    if (entry(running.oldest).record + maxima_[w].length < record) leaveBefore(w, record);
    reach(w, record);
    // A record that leaves just as this one enters: one change of the run ending here.
    if (entry(running.oldest).record + maxima_[w].length == record) {
      running.sum.subtract(entry(running.oldest).parts);
      ++running.oldest;
    }
    running.sum.add(parts);
    if (running.sum.hasRest() && ++running.entersSinceRestCount >= maxima_[w].length) {
      recountRest(w);
    }
    offer(w, record);
  }
}

void WindowMaxima::finish(std::int64_t records) {
  for (std::size_t w = 0; w < maxima_.size(); ++w) {
    leaveBefore(w, records);
    reach(w, records);
  }
}

void WindowMaxima::recountRest(std::size_t window) {
  Running& running = running_[window];
  long double rest = 0.0L;
  for (std::uint64_t number = running.oldest; number < entries_; ++number) {
    rest += entry(number).parts.rest;
  }
  running.sum.setRest(rest);
  running.entersSinceRestCount = 0;
}
