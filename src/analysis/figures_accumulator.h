// Takes a profile one record's flow at a time and gives its figures at the end. A zero record,
// most of a profile, is only counted; the figures move at the records that draw. The memory is
// set by the step and the windows (the latest records of the longest window, the records of a
// day twice, the distinct flows), never by the number of records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/exact_sum.h"
#include "analysis/flow_histogram.h"
#include "analysis/profile_figures.h"
#include "analysis/window_maxima.h"

class FiguresAccumulator {
 public:
  // The step and every window of the options must be valid (isValidStep, isValidWindow).
  FiguresAccumulator(std::string name, const FiguresOptions& options);

  // The flow of the next record, in litres per hour.
  void add(double flow) {
    if (flow != 0.0) {
      addFlow(flow);
    } else {
      ++records_;
    }
  }
  // `count` records of no flow, as many calls of add(0.0) would add them.
  void addZeros(std::int64_t count) { records_ += count; }
  // The figures of all records added. Call once, after the last record.
  ProfileFigures finish();

 private:
  // A record of a day that is not zero: its place in the day and its flow.
  using DayRecord = std::pair<int, double>;

  void addFlow(double flow);
  void closeDaysBefore(std::int64_t day);
  void offerDay(std::int64_t day, const ExactSum& sum, const std::vector<DayRecord>& records);
  RecordTime timeOfRecord(std::int64_t record) const;
  void finishPeak(ProfileFigures& figures) const;
  void finishWindows(ProfileFigures& figures);
  void finishMeanDay(ProfileFigures& figures) const;
  void finishLargestDay(ProfileFigures& figures) const;

  std::string name_;
  FiguresOptions options_;
  std::vector<int> windowMinutes_;
  int recordsPerDay_ = 0;

  std::int64_t records_ = 0;
  std::int64_t flowRecords_ = 0;  // records that are not zero
  std::int64_t firstZero_ = -1;   // -1: none seen yet (found when a later record draws)

  ExactSum total_;
  bool hasPeak_ = false;  // a record that is not zero has come
  double peak_ = 0.0;
  std::int64_t peakRecord_ = 0;
  std::array<ExactSum, kMonthsPerYear> monthly_;
  std::array<ExactSum, kHoursPerDay> hourly_;
  ExactSum drawing_;
  std::int64_t drawingRecords_ = 0;
  std::int64_t drawOffs_ = 0;
  std::int64_t lastDrawing_ = -2;  // the last record above 0

  std::int64_t day_ = 0;       // of the records in dayRecords_
  std::int64_t dayStart_ = 0;  // its first record
  ExactSum daySum_;
  std::vector<DayRecord> dayRecords_;
  bool hasLargestDay_ = false;
  std::int64_t largestDay_ = 0;
  ExactSum largestDaySum_;
  std::vector<DayRecord> largestDayRecords_;

  WindowMaxima windows_;
  FlowHistogram histogram_;
};
