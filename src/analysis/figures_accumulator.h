// Takes a profile one record's flow at a time and gives its figures at the end. The memory
// is set by the step and the windows (the latest records of the longest window, the records
// of a day twice, the distinct flows), never by the number of records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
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
  void add(double flow);
  // The figures of all records added. Call once, after the last record.
  ProfileFigures finish();

 private:
  void advanceClock();
  void closeDay();
  RecordTime timeOfRecord(std::int64_t record) const;
  void finishWindows(ProfileFigures& figures) const;
  void finishLargestDay(ProfileFigures& figures) const;

  std::string name_;
  FiguresOptions options_;
  std::vector<int> windowMinutes_;

  std::int64_t records_ = 0;
  int minuteOfDay_ = 0;   // where the next record starts
  std::int64_t day_ = 0;  // of the next record, from 0
  int dayOfYear_ = 0;     // day_ modulo 365
  int month_ = 0;         // of dayOfYear_

  ExactSum total_;
  double peak_ = 0.0;
  std::int64_t peakRecord_ = 0;
  std::array<ExactSum, kMonthsPerYear> monthly_;
  std::array<ExactSum, kHoursPerDay> hourly_;
  std::array<std::int64_t, kHoursPerDay> hourlyRecords_{};
  ExactSum drawing_;
  std::int64_t drawingRecords_ = 0;
  std::int64_t drawOffs_ = 0;
  bool lastDrawing_ = false;

  ExactSum daySum_;
  std::vector<double> dayFlows_;
  bool hasLargestDay_ = false;
  ExactSum largestDaySum_;
  std::int64_t largestDay_ = 0;
  std::vector<double> largestDayFlows_;

  WindowMaxima windows_;
  FlowHistogram histogram_;
};
