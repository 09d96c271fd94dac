// Sums of flow rates that come out exact for the usual records, whole numbers or one decimal:
// such a flow is counted as an integer number of tenths, any other flow in a long double.
#pragma once

#include <cstdint>

// One flow split for summing: tenths of a litre per hour, or (when the flow is not a number of
// tenths) the flow itself as the rest. One of the two is zero.
struct FlowParts {
  std::int64_t tenths = 0;
  double rest = 0.0;
};

// A flow counts as a number of tenths when it lies within a unit in the last place of the
// program's real type of that number (so both the real and the double nearest to "12.3" count
// as 123 tenths) and below 2^36 tenths, which keeps the sums of any profile far from overflow.
FlowParts splitFlow(double flow);

// A sum of flows: the tenths exactly in an integer, the rests in a long double together with
// how many of them are in the sum, so that a sum whose rests have all left is exact again.
class ExactSum {
 public:
  // Inline, as the figures add and take away every record that draws, for every window.
  void add(FlowParts parts) {
    tenths_ += parts.tenths;
    if (parts.rest != 0.0) [[unlikely]] {
      rest_ += parts.rest;
      ++restTerms_;
    }
  }
  void subtract(FlowParts parts) {
    tenths_ -= parts.tenths;
    if (parts.rest != 0.0) [[unlikely]] {
      rest_ -= parts.rest;
      // The last rest gone: the sum is exact again, whatever the long double kept of them.
      if (--restTerms_ == 0) rest_ = 0.0L;
    }
  }
  // Replaces the rests' sum (for a window sum that recomputes them now and then).
  void setRest(long double rest) { rest_ = rest; }

  std::int64_t tenths() const { return tenths_; }
  long double rest() const { return rest_; }
  bool hasRest() const { return restTerms_ != 0; }

  // The sum times numerator / denominator (denominator > 0), the tenths part rounded once.
  double scaled(std::int64_t numerator, std::int64_t denominator) const;
  // The sum in litres per hour.
  double value() const { return scaled(1, 1); }
  // Exact when neither sum holds a rest.
  bool isLess(const ExactSum& other) const {
    if (restTerms_ == 0 && other.restTerms_ == 0) [[likely]]
      return tenths_ < other.tenths_;
    return tenths_ / 10.0L + rest_ < other.tenths_ / 10.0L + other.rest_;
  }

 private:
  std::int64_t tenths_ = 0;
  long double rest_ = 0.0L;
  std::int64_t restTerms_ = 0;
};
