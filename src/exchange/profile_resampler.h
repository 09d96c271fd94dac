// A profile written at a new step: the resampled records as record lines, and the figures that
// show nothing was lost (volume and peak flow before and after).
#pragma once

#include <cstdint>
#include <optional>

#include "exchange/flow_minute_sum.h"
#include "exchange/resampler.h"
#include "exchange/text_sink.h"
#include "numbers/real48.h"

inline constexpr int kMaxRecordDecimals = 9;

// How a record is written: right-aligned in `width` characters with `decimals` places.
struct RecordLayout {
  int width = 6;
  int decimals = 0;
};

// The profile layout at a step: whole numbers in 6 characters at steps 1 and 6, one decimal in
// 7 characters at every other step. With decimals given (0 to kMaxRecordDecimals), the width
// is 6 plus the decimals, so the whole part keeps its places as in the usual layouts.
RecordLayout recordLayout(std::int32_t step, std::optional<int> decimals = std::nullopt);

struct ResampleSummary {
  std::int64_t oldRecords = 0;
  std::int64_t newRecords = 0;
  // The minutes of a last new record cut short by the end of the profile; 0 when the profile
  // is a whole number of new steps.
  std::int32_t lastRecordMinutes = 0;
  // Litres: the old records, and the new records as written. They differ only by the rounding
  // of the written texts. Overflow beyond the largest real is flagged in each.
  RealResult volumeBefore;
  RealResult volumeAfter;
  // The largest flow of the old records and of the new records as written; 0 without records.
  Real48 peakBefore;
  Real48 peakAfter;
};

class ProfileResampler {
 public:
  // Steps in minutes from 1 to kMinutesPerDay; record lines (CR LF) go to the output.
  ProfileResampler(std::int32_t oldStep, std::int32_t newStep, RecordLayout layout,
                   TextSink& output);

  void take(Real48 oldRecord);
  // Writes a last, shorter record if the profile ended inside one, and gives the figures.
  ResampleSummary finish();

 private:
  // Writes the record `count` times; returns its value as written.
  void writeRecord(Real48 value, std::int32_t count, std::int32_t minutesEach);

  Resampler resampler_;
  std::int32_t oldStep_;
  std::int32_t newStep_;
  RecordLayout layout_;
  TextSink& output_;
  ResampleSummary summary_;
  FlowMinuteSum volumeBefore_;  // flow x minutes
  FlowMinuteSum volumeAfter_;
};
