// Every variable of one run, with the bounds of its tables. All storage is fixed in size.
#pragma once

#include <cstdint>

#include "dialogue/console_text.h"
#include "numbers/bounded_text.h"
#include "numbers/real48.h"
#include "profiles/standard_name.h"
#include "profiles/text_file.h"

inline constexpr int kMaxProfiles = 14;

struct RunState {
  Console console;

  // Entries 1..profileCount: the accepted inputs; entry profileCount + 1: the output.
  ProfileNameTable profileNames;
  NumberText recordText6;  // record text at time scales 1 and 6 (written whole if longer)
  BoundedText<6> volumeEntry;
  NumberText recordText7;                            // record text at time scale 60
  TextFile profileFiles[kMaxProfiles + 2];           // entries 1..15 used
  std::int16_t dailyVolumes[kMaxProfiles + 2] = {};  // entries 0..15
  std::int16_t entryCount = 0;
  std::int16_t profileCount = 0;
  std::int32_t totalDailyVolume = 0;  // exact: eleven profiles of 3200 l/day are 35200
  std::int16_t checkIndex = 0;
  std::int16_t timeScale = 0;
  std::int16_t enteredVolume = 0;
  std::int16_t hectolitres = 0;
  std::int32_t recordCount = 0;
  bool hasIdentical = false;
  bool allOriginal = true;
  Real48 recordValue;
  Real48 stepSum;
  Real48 yearLitres;
  Real48 halvedHectolitres;
};
