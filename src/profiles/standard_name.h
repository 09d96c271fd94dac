// The standard profile name TTDHWVVV: time scale and daily volume in hectolitres.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/bounded_text.h"

inline constexpr std::size_t kNameCapacity = 255;
using FileNameText = BoundedText<kNameCapacity>;

// Names are numbered 1 to 16 as in the run's table; entry 0 is never used.
inline constexpr int kNameEntries = 17;
using ProfileNameTable = FileNameText[kNameEntries];

// Fills entry `entry` (1 to 16) with the eight-character standard name, without extension.
// `hasIdentical` is passed by every caller and changes nothing in the name.
void buildStandardName(std::uint8_t entry, std::int16_t hectolitres, ProfileNameTable& names,
                       bool hasIdentical, std::int16_t timeScale);

// The file name of a standard profile, "TTDHWVVV.txt", for a step in minutes and a daily volume
// in hectolitres below 1000 (a larger volume has no standard name: the caller checks).
std::string standardProfileFileName(std::int16_t timeScale, std::int16_t hectolitres);

struct StandardNameParts {
  std::int16_t timeScale = 0;
  std::int16_t hectolitres = 0;
};
// The step and daily volume that a file name (without folder) stands for, when it is a standard
// profile name with the extension ".txt", letter case ignored, at step 1, 6 or 60.
std::optional<StandardNameParts> parseStandardFileName(std::string_view fileName);
