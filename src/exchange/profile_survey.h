// A first look at a profile's records for the file heads that need it before the first row:
// how many records, the peak flow and the lowest flow.
#pragma once

#include <cstdint>

#include "numbers/real48.h"

struct ProfileSurvey {
  std::int64_t records = 0;
  Real48 peak;    // the largest flow; 0 without records
  Real48 lowest;  // the smallest flow; 0 without records

  void take(Real48 flow) {
    if (records == 0 || flow.value > peak.value) peak = flow;
    if (records == 0 || flow.value < lowest.value) lowest = flow;
    ++records;
  }
  friend bool operator==(const ProfileSurvey& a, const ProfileSurvey& b) {
    return a.records == b.records && a.peak.value == b.peak.value &&
           a.lowest.value == b.lowest.value;
  }
};
