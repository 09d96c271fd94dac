// Runs of records taken many at a time. Zero records: skipping them must stop exactly at the
// first other record, wherever it lies, and never pass the end. Busy stretches of six-place
// records, read four at a time: each group must be taken exactly when every one of its records
// is what the one-record reading takes as six places, with the same flows; a group of zero
// records, a short buffer or a short limit ends the run.
#include "superposition/record_runs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "profiles/record_scan.h"

namespace {

// A six-place record of `digits` random digits (1 to 6), now and then with leading zeros.
std::string sixPlaceRecord(std::mt19937& random, int digits) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string number;
  for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + digit(random));
  if (digit(random) == 0) number = std::string(6 - number.size(), '0') + number;
  return std::string(6 - number.size(), ' ') + number + "\r\n";
}

// What the one-record reading makes of the four records at `p`: their flows, or false.
bool fourAsOneAtATime(const char* p, std::uint32_t (&flows)[4]) {
  for (int k = 0; k < 4; ++k) {
    std::uint64_t word = 0;
    std::memcpy(&word, p + 8 * k, 8);
    if (!sixPlaceDigits(word, flows[k])) return false;
  }
  return true;
}

TEST(ZeroRecordRuns, EndAtTheFirstOtherRecord) {
  const std::string zero = "     0\r\n";
  // What may follow a run: another record, or a zero record spoilt in one character.
  std::vector<std::string> stoppers = {"   123\r\n", "    0.0\r\n", "     0\n  4\r\n"};
  for (std::size_t at = 0; at < zero.size(); ++at) {
    std::string spoilt = zero;
    spoilt[at] = 'x';
    stoppers.push_back(spoilt);
  }
  for (int run = 0; run <= 300; run += run < 40 ? 1 : 13) {
    for (const std::string& stopper : stoppers) {
      std::string text;
      for (int k = 0; k < run; ++k) text += zero;
      text += stopper;
      text += zero + zero;
      const char* begin = text.data();
      const char* end = begin + text.size();
      const char* p = skipZeroRecords(begin, end);
      ASSERT_LE(p - begin, 8 * run) << run << " zeros, then \"" << stopper << '"';
      ASSERT_EQ((p - begin) % 8, 0);
      // The caller goes on one record at a time from there.
      while (end - p >= 8 && std::memcmp(p, zero.data(), 8) == 0) p += 8;
      ASSERT_EQ(p - begin, 8 * run) << run << " zeros, then \"" << stopper << '"';
    }
    // A run up to the end: the skip stops at the end at the latest.
    std::string text;
    for (int k = 0; k < run; ++k) text += zero;
    const char* p = skipZeroRecords(text.data(), text.data() + text.size());
    ASSERT_LE(p - text.data(), 8 * run);
  }
}

class SixPlaceRuns : public testing::Test {
 protected:
  void SetUp() override {
    if (!runsTakenWithAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  }
};

TEST_F(SixPlaceRuns, AGroupIsTakenExactlyWhenEachRecordIsSixPlaces) {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> places(1, 6);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> position(0, 31);
  const char likely[] = {' ', '0', '9', '/', ':', '\r', '\n', '.', '-', '\x1a', '\0'};
  int taken = 0;
  int refused = 0;
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    for (int k = 0; k < 4; ++k) {
      text += round % 7 == 0 && k < 3 ? "     0\r\n" : sixPlaceRecord(random, places(random));
    }
    // Most groups get one character changed: a likely one, or any byte at all.
    if (round % 4 != 0) {
      const int changed = byte(random);
      text[static_cast<std::size_t>(position(random))] =
          changed < 128 ? likely[changed % sizeof likely] : static_cast<char>(changed);
    }
    text += '\n';  // the byte to spare
    std::uint32_t expected[4] = {};
    const bool six = fourAsOneAtATime(text.data(), expected);
    std::uint32_t flows[4] = {7, 7, 7, 7};
    const std::uint32_t got = takeSixPlaceRun(text.data(), text.data() + text.size(), 4, flows);
    ASSERT_EQ(got, six ? 4u : 0u) << '"' << text << '"';
    if (got == 4) {
      ++taken;
      for (int k = 0; k < 4; ++k) ASSERT_EQ(flows[k], expected[k]) << '"' << text << '"';
    } else {
      ++refused;
    }
  }
  // Both outcomes were met many times.
  EXPECT_GT(taken, 10000);
  EXPECT_GT(refused, 10000);
}

TEST_F(SixPlaceRuns, TheRunEndsAtTheLimitTheBufferAndEightZeros) {
  const std::string busy = "   123\r\n000045\r\n     6\r\n999999\r\n";
  const std::string zeros = "     0\r\n     0\r\n     0\r\n     0\r\n";
  struct Case {
    const char* label;
    std::string text;
    std::size_t cut;  // characters buffered, from the end of the text (0: all of it)
    std::uint32_t most;
    std::vector<std::uint32_t> expected;
  };
  const std::vector<std::uint32_t> busyFlows = {123, 45, 6, 999999};
  auto flowsOf = [](std::initializer_list<std::vector<std::uint32_t>> groups) {
    std::vector<std::uint32_t> all;
    for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    return all;
  };
  const std::vector<std::uint32_t> zeroFlows = {0, 0, 0, 0};
  const std::string run = busy + busy + zeros + zeros + busy + "\n";
  const Case cases[] = {
      {"up to eight zeros", run, 0, 20, flowsOf({busyFlows, busyFlows})},
      {"a limit short of a group", run, 0, 7, busyFlows},
      {"a limit below four", run, 0, 3, {}},
      {"no byte to spare behind the second group", run, run.size() - 64, 16, busyFlows},
      {"a byte to spare", run, run.size() - 65, 16, flowsOf({busyFlows, busyFlows})},
      {"less than a group", run, run.size() - 32, 16, {}},
      {"four zeros among busy records", busy + zeros + busy + "\n", 0, 12,
       flowsOf({busyFlows, zeroFlows, busyFlows})},
      {"four zeros before the buffer's end", busy + zeros + "\n", 0, 12,
       flowsOf({busyFlows, zeroFlows})},
      {"eight zeros behind busy records", busy + zeros + zeros + "\n", 0, 12, busyFlows},
      {"eight zeros first", zeros + zeros + busy + "\n", 0, 12, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> flows(c.most, 7);
    const char* p = c.text.data();
    const std::uint32_t got = takeSixPlaceRun(p, p + c.text.size() - c.cut, c.most, flows.data());
    ASSERT_EQ(got, c.expected.size()) << c.label;
    flows.resize(got);
    EXPECT_EQ(flows, c.expected) << c.label;
  }
}

}  // namespace
