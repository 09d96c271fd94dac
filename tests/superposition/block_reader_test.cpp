// The two threads that read a block claim its inputs as they go: every input must be handed out
// exactly once, in claims of the asked size (the last one cut at the end), whatever the timing.
// And a thread's spins at the hand-overs stop where the other thread cannot run meanwhile.
#include "superposition/block_reader.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct ClaimsCase {
  std::size_t first;
  std::size_t end;
  std::size_t size;
};

// Claims until none are left, noting each claimed input once in `claimedBy`.
void claimAll(InputClaims& claims, std::vector<int>& claimedBy, int thread, const ClaimsCase& c) {
  for (InputClaims::Range range = claims.claim(); range.first < range.last;
       range = claims.claim()) {
    ASSERT_GE(range.first, c.first);
    ASSERT_LE(range.last, c.end);
    ASSERT_TRUE(range.last - range.first == c.size || range.last == c.end);
    for (std::size_t input = range.first; input < range.last; ++input) {
      claimedBy[input] = claimedBy[input] == -1 ? thread : -2;  // -2: claimed twice
    }
  }
}

TEST(InputClaims, HandOutEveryInputOnceAcrossTwoThreads) {
  // The long ranges keep both threads claiming at once for a while.
  const ClaimsCase cases[] = {{0, 13, 1}, {0, 299, 9},    {0, 64, 2},    {5, 6, 4},
                              {3, 3, 1},  {0, 200000, 1}, {0, 200000, 3}};
  for (const ClaimsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.end << " by " << c.size);
    InputClaims claims;
    // Several rounds on the same claims, as the reader's two slots are used again.
    for (int round = 0; round < 20; ++round) {
      claims.reset(c.first, c.end, c.size);
      std::vector<int> byReader(c.end, -1);
      std::vector<int> byPass(c.end, -1);
      std::thread reader([&] { claimAll(claims, byReader, 0, c); });
      claimAll(claims, byPass, 1, c);
      reader.join();
      for (std::size_t input = 0; input < c.end; ++input) {
        const int times = (byReader[input] == 0 ? 1 : 0) + (byPass[input] == 1 ? 1 : 0) +
                          (byReader[input] == -2 || byPass[input] == -2 ? 2 : 0);
        ASSERT_EQ(times, input >= c.first ? 1 : 0) << "input " << input;
      }
      // Once none are left, none come back.
      EXPECT_EQ(claims.claim().first, claims.claim().last);
    }
  }
}

// Spins that run out one after the other come to nothing within a few hand-overs (both threads
// held to one core); one that ends in time brings the whole spin back.
TEST(HandOverSpin, HalvesWhenItRunsOutAndComesBackWhenItEndsInTime) {
  HandOverSpin spin;
  EXPECT_EQ(spin.limit(), HandOverSpin::kLongest);
  spin.ended(false);
  EXPECT_EQ(spin.limit(), HandOverSpin::kLongest / 2);
  int ranOut = 1;
  while (spin.limit().count() > 0) {
    spin.ended(false);
    ++ranOut;
  }
  EXPECT_LE(ranOut, 11);
  spin.ended(true);
  EXPECT_EQ(spin.limit(), HandOverSpin::kLongest);
}

}  // namespace
