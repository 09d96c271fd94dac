// The processor's features as the program asks for them agree with what the processor says.
#include "platform/processor.h"

#include <gtest/gtest.h>

TEST(Processor, Avx2AsTheProcessorTellsIt) {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  EXPECT_EQ(platform::processorHasAvx2(), static_cast<bool>(__builtin_cpu_supports("avx2")));
#else
  EXPECT_FALSE(platform::processorHasAvx2());
#endif
}
