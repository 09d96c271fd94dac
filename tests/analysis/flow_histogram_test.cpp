// The load duration curve from counted flows: exact for few distinct flows, bounded for many.
#include "analysis/flow_histogram.h"

#include <gtest/gtest.h>

namespace {

TEST(FlowHistogram, CurveFromTheLargestFlowDown) {
  FlowHistogram histogram;
  for (double flow : {0.0, 240.0, 0.0, -3.0, 120.0, 240.0, 0.0, 0.5}) histogram.add(flow);
  const std::vector<DurationPoint> curve = histogram.durationCurve(60);
  const std::vector<std::pair<double, double>> expected = {
      {240.0, 2.0}, {120.0, 3.0}, {0.5, 4.0}, {0.0, 7.0}, {-3.0, 8.0}};
  ASSERT_EQ(curve.size(), expected.size());
  for (std::size_t i = 0; i < curve.size(); ++i) {
    EXPECT_EQ(curve[i].flow, expected[i].first) << i;
    EXPECT_EQ(curve[i].hours, expected[i].second) << i;
  }
  EXPECT_EQ(histogram.classWidth(), 0.0);
}

TEST(FlowHistogram, ManyDistinctFlowsArePooledWithinBounds) {
  FlowHistogram histogram;
  const int records = 200000;
  for (int k = 0; k < records; ++k) histogram.add(k % 2 == 0 ? 0.0 : 0.001 * k);
  const std::vector<DurationPoint> curve = histogram.durationCurve(1);
  EXPECT_GT(histogram.classWidth(), 0.0);
  EXPECT_LE(curve.size(), kMaxFlowClasses + 1);
  EXPECT_EQ(curve.front().flow, 0.001 * (records - 1));
  EXPECT_EQ(curve.back().flow, 0.0);
  EXPECT_EQ(curve.back().hours, records / 60.0);
  for (std::size_t i = 1; i < curve.size(); ++i) {
    EXPECT_LT(curve[i].flow, curve[i - 1].flow) << i;
    EXPECT_GT(curve[i].hours, curve[i - 1].hours) << i;
  }
  // Pooled classes still count each record once: the hours at or above half the largest flow
  // are those of the flows above it, within one class.
  const double half = 0.001 * records / 2;
  for (const DurationPoint& point : curve) {
    if (point.flow < half) {
      EXPECT_NEAR(point.hours, records / 4 / 60.0, histogram.classWidth() / 0.001 / 2 / 60.0 + 1);
      break;
    }
  }
}

}  // namespace
