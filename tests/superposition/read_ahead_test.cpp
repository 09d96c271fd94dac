// When the pass reads ahead on a second thread: the user's setting first, then the inputs.
#include "superposition/read_ahead.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/environment.h"

namespace {

// One call of readsAheadOnThread and the answer it must give; `setting` is the user's pass-threads
// setting, empty where none is set.
struct ReadAheadCase {
  const char* name;
  // False where some input is a pipe or a device: the answer is then false even with the setting
  // at 2.
  bool allRegular;
  std::uint64_t inputBytes;
  std::size_t inputCount;
  unsigned cores;
  std::optional<int> setting;
  bool expected;
};

class ReadAhead : public testing::TestWithParam<ReadAheadCase> {};

// The case's fields go to readsAheadOnThread in the order they are declared.
TEST_P(ReadAhead, FollowsTheSettingThenTheInputs) {
  const ReadAheadCase& c = GetParam();
  EXPECT_EQ(readsAheadOnThread(c.allRegular, c.inputBytes, c.inputCount, c.cores, c.setting),
            c.expected);
}

// Short names for the header's thresholds, so that the cases sit exactly at each one and one below
// it.
constexpr std::uint64_t kFrom = kReadAheadFromBytes;
constexpr std::uint64_t kFromMany = kManyInputsReadAheadFromBytes;
// From this many inputs the lower byte threshold kFromMany holds: at kFromMany bytes, kMany inputs
// read ahead but kMany - 1 do not.
constexpr std::size_t kMany = kManyInputs;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAhead,
    testing::Values(
        ReadAheadCase{"LittleText", true, 4'000'000, 2, 2, std::nullopt, false},
        ReadAheadCase{"JustBelow", true, kFrom - 1, kMany - 1, 2, std::nullopt, false},
        ReadAheadCase{"JustEnough", true, kFrom, 1, 2, std::nullopt, true},
        ReadAheadCase{"MuchText", true, 1'300'000'000, 300, 2, std::nullopt, true},
        // Many inputs share each block between the threads: less text will do.
        ReadAheadCase{"ManyInputsJustBelow", true, kFromMany - 1, kMany, 2, std::nullopt, false},
        ReadAheadCase{"ManyInputsJustEnough", true, kFromMany, kMany, 2, std::nullopt, true},
        ReadAheadCase{"FewerInputsAsMuch", true, kFromMany, kMany - 1, 2, std::nullopt, false},
        ReadAheadCase{"OneCore", true, 1'300'000'000, 300, 1, std::nullopt, false},
        ReadAheadCase{"ManyInputsOneCore", true, kFrom, kMany, 1, std::nullopt, false},
        // A pipe or a device is read by the pass's own thread, whatever is set.
        ReadAheadCase{"APipe", false, 1'300'000'000, 14, 2, std::nullopt, false},
        ReadAheadCase{"APipeSetToTwo", false, 1'300'000'000, 14, 2, 2, false},
        ReadAheadCase{"SetToOne", true, 1'300'000'000, 14, 2, 1, false},
        ReadAheadCase{"SetToTwo", true, 1'000, 1, 2, 2, true},
        ReadAheadCase{"SetToTwoOnOneCore", true, 1'000, 1, 1, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only exactly "1" or "2" give a value; no setting (null), the empty text, spaces around the
// digit, a word or "12" give none.
TEST(PassThreadsSetting, TakesOnlyOneOrTwo) {
  EXPECT_EQ(platform::passThreadsFromText(nullptr), std::nullopt);
  EXPECT_EQ(platform::passThreadsFromText("1"), 1);
  EXPECT_EQ(platform::passThreadsFromText("2"), 2);
  for (const char* other : {"", "0", "3", " 2", "2 ", "two", "12"}) {
    EXPECT_EQ(platform::passThreadsFromText(other), std::nullopt) << '"' << other << '"';
  }
}

}  // namespace
