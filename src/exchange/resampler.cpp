// The resampling walks through the minutes: an old record gives its minutes to the new record
// being filled until it is full, so steps that are not multiples of each other (6 to 15) work.
#include "exchange/resampler.h"

#include <algorithm>
#include <cassert>

bool isStepOfDay(std::int32_t minutes) {
  return minutes >= 1 && minutes <= kMinutesPerDay && kMinutesPerDay % minutes == 0;
}

Resampler::Resampler(std::int32_t oldStep, std::int32_t newStep)
    : oldStep_(oldStep), newStep_(newStep) {
  assert(oldStep >= 1 && oldStep <= kMinutesPerDay);
  assert(newStep >= 1 && newStep <= kMinutesPerDay);
}

NewRecords Resampler::feed(Real48 oldRecord) {
  NewRecords result;
  std::int32_t minutesLeft = oldStep_;
  if (pendingMinutes_ > 0) {
    std::int32_t taken = std::min(minutesLeft, newStep_ - pendingMinutes_);
    pending_.add(oldRecord, static_cast<std::uint32_t>(taken));
    pendingMinutes_ += taken;
    minutesLeft -= taken;
    if (pendingMinutes_ < newStep_) return result;
    // A mean of reals lies within their range, so it never overflows.
    result.finished = pending_.quotient(static_cast<std::uint32_t>(newStep_)).value;
    pending_.clear();
    pendingMinutes_ = 0;
  }
  // A new record wholly inside the old one is its mean over a constant flow: the old record.
  result.repeated = oldRecord;
  result.repeats = minutesLeft / newStep_;
  pendingMinutes_ = minutesLeft % newStep_;
  if (pendingMinutes_ > 0) pending_.add(oldRecord, static_cast<std::uint32_t>(pendingMinutes_));
  return result;
}

std::optional<PartialRecord> Resampler::finish() {
  if (pendingMinutes_ == 0) return std::nullopt;
  PartialRecord last{pending_.quotient(static_cast<std::uint32_t>(pendingMinutes_)).value,
                     pendingMinutes_};
  pending_.clear();
  pendingMinutes_ = 0;
  return last;
}
