// The standard profile name TTDHWVVV: time scale and daily volume in hectolitres.
#pragma once

#include <cstdint>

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
