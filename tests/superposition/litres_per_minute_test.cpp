// The year's litres take each flow / 60: the quick integer path must give exactly what the
// division gives, at its edges and beyond them.
#include "superposition/litres_per_minute.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LitresPerMinute, IsTheRoundedDivisionForEveryFlow) {
  auto expectDivision = [](double flow) {
    RealResult expected = divideReal(Real48{flow}, realFromInteger(60));
    RealResult actual = litresPerMinuteOf(Real48{flow});
    EXPECT_EQ(actual.value.value, expected.value.value) << flow;
    EXPECT_EQ(actual.overflow, expected.overflow) << flow;
  };
  for (int flow = -10; flow <= 5000; ++flow) expectDivision(flow);
  for (double flow : {0.5, 4095.5, 4095.9, 4096.0, -0.0, 1e30, 0x1.fffffffffep126, 12.25}) {
    expectDivision(flow);
  }
}

}  // namespace
