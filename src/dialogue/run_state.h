// Every variable of one dialogue run, with the bounds of its tables; the inputs and the output
// are held by the superposition job that the dialogue describes.
#pragma once

#include <cstdint>

#include "dialogue/console_text.h"
#include "numbers/bounded_text.h"
#include "numbers/real48.h"
#include "profiles/standard_name.h"
#include "superposition/superposition.h"

inline constexpr int kMaxProfiles = 14;

struct RunState {
  Console console;

  // Entries 1..profileCount: the accepted inputs; entry profileCount + 1: the output.
  ProfileNameTable profileNames;
  BoundedText<6> volumeEntry;
  Superposition superposition;  // input k is entry k + 1; the output is the job's own
  std::int16_t dailyVolumes[kMaxProfiles + 2] = {};  // entries 0..15
  std::int16_t entryCount = 0;
  std::int16_t profileCount = 0;
  std::int32_t totalDailyVolume = 0;  // exact: eleven profiles of 3200 l/day are 35200
  std::int16_t checkIndex = 0;
  std::int16_t timeScale = 0;
  std::int16_t enteredVolume = 0;
  std::int16_t hectolitres = 0;
  bool hasIdentical = false;
  bool allOriginal = true;
  Real48 yearLitres;
  Real48 halvedHectolitres;
};
