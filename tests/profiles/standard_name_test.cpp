// Standard profile names TTDHWVVV: the documented tables, the cut fields, and sweeps of the
// 16-bit inputs against a reference written straight from the field tables.
#include "profiles/standard_name.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string nameFor(std::int16_t hectolitres, std::int16_t timeScale, bool flag = false) {
  static ProfileNameTable names;  // kept: the sweeps call this millions of times
  buildStandardName(3, hectolitres, names, flag, timeScale);
  return std::string(names[3].view());
}

// TT: "0" and the first character below 10 (negative values too), else the first two digits.
std::string referenceScaleField(int timeScale) {
  std::string text = std::to_string(timeScale);
  return timeScale < 10 ? "0" + text.substr(0, 1) : text.substr(0, 2);
}

// VVV: "00" and the first character below 10, "0" and two digits below 100, else three digits.
std::string referenceVolumeField(int hectolitres) {
  std::string text = std::to_string(hectolitres);
  if (hectolitres < 10) return "00" + text.substr(0, 1);
  if (hectolitres < 100) return "0" + text.substr(0, 2);
  return text.substr(0, 3);
}

std::string referenceName(int hectolitres, int timeScale) {
  return referenceScaleField(timeScale) + "DHW" + referenceVolumeField(hectolitres);
}

struct NameCase {
  std::int16_t timeScale;
  std::int16_t hectolitres;
  const char* expected;
};

TEST(StandardName, MatchesTheDocumentedNames) {
  const NameCase cases[] = {
      // The six offered volumes at the three time scales.
      {1, 1, "01DHW001"},
      {6, 1, "06DHW001"},
      {60, 1, "60DHW001"},
      {1, 2, "01DHW002"},
      {6, 2, "06DHW002"},
      {60, 2, "60DHW002"},
      {1, 4, "01DHW004"},
      {6, 4, "06DHW004"},
      {60, 4, "60DHW004"},
      {1, 8, "01DHW008"},
      {6, 8, "06DHW008"},
      {60, 8, "60DHW008"},
      {1, 16, "01DHW016"},
      {6, 16, "06DHW016"},
      {60, 16, "60DHW016"},
      {1, 32, "01DHW032"},
      {6, 32, "06DHW032"},
      {60, 32, "60DHW032"},
      // Summed outputs and the edges of each field.
      {6, 3, "06DHW003"},
      {6, 63, "06DHW063"},
      {1, 0, "01DHW000"},
      {6, 328, "06DHW328"},
      {6, 1000, "06DHW100"},
      {6, 1234, "06DHW123"},
      {6, 32767, "06DHW327"},
      {6, -3, "06DHW00-"},
      {6, -300, "06DHW00-"},
      {6, -32768, "06DHW00-"},
      {0, 4, "00DHW004"},
      {9, 4, "09DHW004"},
      {10, 4, "10DHW004"},
      {99, 4, "99DHW004"},
      {120, 4, "12DHW004"},
      {32767, 4, "32DHW004"},
      {-1, 4, "0-DHW004"},
      {-60, 4, "0-DHW004"},
      {-32768, -32768, "0-DHW00-"},
      {6, 9, "06DHW009"},
      {6, 10, "06DHW010"},
      {6, 99, "06DHW099"},
      {6, 100, "06DHW100"},
      {6, 999, "06DHW999"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(nameFor(c.hectolitres, c.timeScale), c.expected)
        << "time scale " << c.timeScale << ", hectolitres " << c.hectolitres;
  }
}

TEST(StandardName, ReplacesOnlyItsEntryAndIgnoresTheFlag) {
  ProfileNameTable names;
  names[2].assign("a much longer earlier content of entry two.txt");
  names[3].assign("untouched");
  buildStandardName(2, 4, names, true, 6);
  EXPECT_EQ(names[2].view(), "06DHW004");
  EXPECT_EQ(names[3].view(), "untouched");
  buildStandardName(2, 4, names, false, 6);
  EXPECT_EQ(names[2].view(), "06DHW004");
  buildStandardName(16, 32, names, false, 60);
  EXPECT_EQ(names[16].view(), "60DHW032");
}

// Each field depends on one input only, so every value of each input is swept against several
// values of the other, and random pairs cover the rest of the 2^32 pairs.
TEST(StandardName, EveryInputPairGivesEightCharactersAsTheReference) {
  const std::int16_t others[] = {-32768, -100, -1, 0, 1, 6, 9, 10, 60, 99, 100, 999, 1000, 32767};
  for (int value = -32768; value <= 32767; ++value) {
    for (std::int16_t other : others) {
      auto v = static_cast<std::int16_t>(value);
      std::string byVolume = nameFor(v, other);
      std::string byScale = nameFor(other, v);
      ASSERT_EQ(byVolume, referenceName(v, other)) << v << " hl at scale " << other;
      ASSERT_EQ(byScale, referenceName(other, v)) << other << " hl at scale " << v;
      ASSERT_EQ(byVolume.size(), 8u);
      ASSERT_EQ(byScale.size(), 8u);
    }
  }
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (int i = 0; i < 200000; ++i) {
    auto hectolitres = static_cast<std::int16_t>(any(random));
    auto timeScale = static_cast<std::int16_t>(any(random));
    std::string name = nameFor(hectolitres, timeScale, i % 2 == 0);
    ASSERT_EQ(name, referenceName(hectolitres, timeScale)) << hectolitres << " " << timeScale;
    ASSERT_EQ(name.size(), 8u);
  }
}

}  // namespace
