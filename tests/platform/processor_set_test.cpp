// The system's lists of a core's processors, and the processor chosen for the pass's second
// thread: on another core where there is one.
#include "platform/processor_set.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

// Sets one bit per listed processor. An empty list gives an empty set, which stands for a core the
// system did not describe.
platform::ProcessorSet setOf(std::initializer_list<int> processors) {
  platform::ProcessorSet set;
  for (int processor : processors) set.set(static_cast<std::size_t>(processor));
  return set;
}

// Accepted forms are single numbers, comma lists and dash ranges, with or without a trailing
// newline. Empty text, reversed ranges, dangling separators, spaces, signs and numbers from 1024
// up are refused, so 1023 is the highest processor accepted.
TEST(ProcessorList, ReadsTheSystemsForms) {
  const struct {
    const char* text;
    std::optional<platform::ProcessorSet> expected;
  } cases[] = {
      {"3\n", setOf({3})},     {"0,4\n", setOf({0, 4})},
      {"0-1", setOf({0, 1})},  {"0-1,8-9\n", setOf({0, 1, 8, 9})},
      {"1023", setOf({1023})}, {"", std::nullopt},
      {"\n", std::nullopt},    {"1024", std::nullopt},
      {"3-1", std::nullopt},   {"0,", std::nullopt},
      {"0-", std::nullopt},    {"a", std::nullopt},
      {"0 1", std::nullopt},   {"-1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::parseProcessorList(c.text), c.expected) << '"' << c.text << '"';
  }
}

// The answer is the next usable processor after here, wrapping past the end, that is not on here's
// core. For example, here 1 with core {1,3} gives 2. If every other usable processor shares the
// core, the next one is taken anyway. With none left, the answer is -1.
TEST(ProcessorApart, TheNextUsableOnAnotherCore) {
  const struct {
    const char* label;
    int here;
    platform::ProcessorSet usable;
    // When this set is empty, only the usable set decides: here 2 gives 3.
    platform::ProcessorSet coreOfHere;
    int expected;
  } cases[] = {
      {"two processors, one core each", 0, setOf({0, 1}), setOf({0}), 1},
      {"from the last back to the first", 3, setOf({0, 1, 2, 3}), setOf({3}), 0},
      {"the core's other thread numbered next", 0, setOf({0, 1, 2, 3}), setOf({0, 1}), 2},
      {"the core's other thread numbered far off", 1, setOf({0, 1, 2, 3}), setOf({1, 3}), 2},
      {"only the processors this thread may use", 0, setOf({0, 5, 6}), setOf({0}), 5},
      {"the core not told", 2, setOf({0, 1, 2, 3}), setOf({}), 3},
      {"one core of two threads: the other thread", 0, setOf({0, 1}), setOf({0, 1}), 1},
      {"every other usable processor on its core", 4, setOf({2, 4, 6}), setOf({2, 4, 6}), 6},
      {"no other usable processor", 2, setOf({2}), setOf({2}), -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::processorApartFrom(c.here, c.usable, c.coreOfHere), c.expected) << c.label;
  }
}

}  // namespace
