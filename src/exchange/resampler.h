// Profiles at another step: each new record is the mean flow over its span, the old records
// taken as constant over their steps, so that the volume is kept. Fed one old record at a time.
#pragma once

#include <cstdint>
#include <optional>

#include "exchange/flow_minute_sum.h"
#include "numbers/real48.h"

inline constexpr std::int32_t kMinutesPerDay = 1440;

// True for a step of whole minutes that divides a day: 1, 2, 3, 5, 6, 10, ... 720, 1440.
bool isStepOfDay(std::int32_t minutes);

// The new records one old record completes: first, when new records were pending, the one it
// finishes (a mean over several old records); then `repeats` new records that lie wholly
// inside it, each equal to the old record.
struct NewRecords {
  std::optional<Real48> finished;
  Real48 repeated;
  std::int32_t repeats = 0;
};

// A last new record that the profile ended inside: the mean over the minutes present.
struct PartialRecord {
  Real48 value;
  std::int32_t minutes = 0;
};

class Resampler {
 public:
  // Both steps in minutes, from 1 to kMinutesPerDay.
  Resampler(std::int32_t oldStep, std::int32_t newStep);

  NewRecords feed(Real48 oldRecord);
  // After the last old record: the shorter last record, if the profile ends inside one.
  std::optional<PartialRecord> finish();

 private:
  std::int32_t oldStep_;
  std::int32_t newStep_;
  std::int32_t pendingMinutes_ = 0;  // minutes of the new record being filled
  FlowMinuteSum pending_;            // flow x minutes taken into it so far
};
