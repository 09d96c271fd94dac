// The running sums behind a profile's figures, kept record by record, and the figures made
// from them: every volume is the exact sum of flows times the step, rounded once.
#include "analysis/figures_accumulator.h"

#include <cassert>
#include <utility>

namespace {

constexpr int kMinutesOfDay = 1440;
constexpr int kDaysOfYear = 365;
// The first day of each month in a year of 365 days, and the day after the year.
constexpr std::array<int, kMonthsPerYear + 1> kMonthStarts = {0,   31,  59,  90,  120, 151, 181,
                                                              212, 243, 273, 304, 334, 365};

// Converts window minutes to a record count by integer division, for example 60 minutes at a
// 6-minute step gives 10 records.
std::vector<std::int64_t> windowLengths(const std::vector<int>& minutes, int stepMinutes) {
  std::vector<std::int64_t> lengths;
  for (int window : minutes) lengths.push_back(window / stepMinutes);
  return lengths;
}

// A mean with no records has no value. Otherwise the exact sum is divided by the count with a
// single rounding.
std::optional<double> meanOf(const ExactSum& sum, std::int64_t records) {
  if (records == 0) return std::nullopt;
  return sum.scaled(1, records);
}

}  // namespace

// windows_ is built from windowMinutes_, so it depends on windowMinutes_ being declared first in
// the class, which it is.
FiguresAccumulator::FiguresAccumulator(std::string name, const FiguresOptions& options)
    : name_(std::move(name)),
      options_(options),
      windowMinutes_(reportedWindows(options)),
      windows_(windowLengths(windowMinutes_, options.stepMinutes)) {
  assert(isValidStep(options.stepMinutes));
  for ([[maybe_unused]] int window : windowMinutes_) {
    assert(isValidWindow(options.stepMinutes, window));
  }
  // One day's records: 1440 at a 1-minute step, 24 at a 60-minute step.
  dayFlows_.reserve(kMinutesOfDay / options.stepMinutes);
}

void FiguresAccumulator::add(double flow) {
  const FlowParts parts = splitFlow(flow);
  // The first record always sets the peak. After that only a strictly larger flow replaces it, so
  // the earliest of equal peaks is kept.
  if (records_ == 0 || flow > peak_) {
    peak_ = flow;
    peakRecord_ = records_;
  }
  total_.add(parts);
  monthly_[month_].add(parts);
  const int hour = minuteOfDay_ / 60;
  hourly_[hour].add(parts);
  ++hourlyRecords_[hour];
  const bool drawing = flow > 0.0;
  if (drawing) {
    drawing_.add(parts);
    ++drawingRecords_;
    // A draw-off is counted at each change from a record that does not draw to one that does.
    // Flows 0, 5, 5, 0, 3 give two draw-offs.
    if (!lastDrawing_) ++drawOffs_;
  }
  lastDrawing_ = drawing;
  daySum_.add(parts);
  // Every flow of the current day is kept so that the largest day's hourly and cumulative figures
  // can be rebuilt in finish.
  dayFlows_.push_back(flow);
  windows_.add(parts);
  histogram_.add(flow);
  ++records_;
  // The clock moves only after the record is counted, so the record is filed under the hour it
  // started in.
  advanceClock();
}

void FiguresAccumulator::advanceClock() {
  minuteOfDay_ += options_.stepMinutes;
  if (minuteOfDay_ < kMinutesOfDay) return;
  // The day is closed before day_ moves, so the largest day is recorded under the index of the day
  // just ended.
  closeDay();
  minuteOfDay_ = 0;
  ++day_;
  // Each 365-day year sends the month back to the first. Otherwise the month moves on at each
  // start in kMonthStarts, for example day 31 begins month 1.
  if (++dayOfYear_ == kDaysOfYear) {
    dayOfYear_ = 0;
    month_ = 0;
  } else if (dayOfYear_ == kMonthStarts[month_ + 1]) {
    ++month_;
  }
}

// The day just ended (or cut short by the end) becomes the largest day when it drew more.
void FiguresAccumulator::closeDay() {
  // isLess is strict, so a later day with the same sum does not replace the earlier one.
  if (!hasLargestDay_ || largestDaySum_.isLess(daySum_)) {
    hasLargestDay_ = true;
    largestDaySum_ = daySum_;
    largestDay_ = day_;
    largestDayFlows_ = dayFlows_;
  }
  daySum_ = ExactSum{};
  dayFlows_.clear();
}

RecordTime FiguresAccumulator::timeOfRecord(std::int64_t record) const {
  const std::int64_t minute = record * options_.stepMinutes;
  // Days count from 1. At a 15-minute step, record 100 is minute 1500, which is day 2 at minute
  // 60.
  return {minute / kMinutesOfDay + 1, static_cast<int>(minute % kMinutesOfDay)};
}

ProfileFigures FiguresAccumulator::finish() {
  // A day cut short by the end of the profile still competes for the largest day.
  if (!dayFlows_.empty()) closeDay();
  const int step = options_.stepMinutes;
  ProfileFigures figures;
  figures.name = name_;
  figures.stepMinutes = step;
  figures.records = records_;
  // The elapsed time in days: 2016 records at a 5-minute step make 10080 minutes, which is 7 days.
  figures.days = static_cast<double>(records_ * step) / kMinutesOfDay;
  // The volume is the sum of the flows in litres per hour times step / 60 hours, rounded once by
  // scaled.
  figures.volumeLitres = total_.scaled(step, 60);
  figures.energyKwh = heatKwh(figures.volumeLitres, options_.coldC, options_.hotC);
  if (records_ > 0) {
    // volume / days = sum of flows x (step / 60) / (records x step / 1440)
    figures.meanDailyLitres = total_.scaled(24, records_);
    figures.peakFlow = peak_;
    figures.peakAt = timeOfRecord(peakRecord_);
    figures.peakPowerKw = heatKwh(peak_, options_.coldC, options_.hotC);
    figures.flowShare = static_cast<double>(drawingRecords_) / static_cast<double>(records_);
  }
  finishWindows(figures);
  for (int month = 0; month < kMonthsPerYear; ++month) {
    figures.monthlyLitres[month] = monthly_[month].scaled(step, 60);
  }
  figures.drawOffs = drawOffs_;
  figures.meanFlowWhenDrawing = meanOf(drawing_, drawingRecords_);
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    figures.meanDayFlow[hour] = meanOf(hourly_[hour], hourlyRecords_[hour]);
  }
  finishLargestDay(figures);
  figures.durationCurve = histogram_.durationCurve(step);
  return figures;
}

void FiguresAccumulator::finishWindows(ProfileFigures& figures) const {
  const auto& maxima = windows_.maxima();
  for (std::size_t w = 0; w < maxima.size(); ++w) {
    WindowFigure window;
    window.minutes = windowMinutes_[w];
    // When windows_ reports no largest sum for a window, that window's litres, energy and time
    // stay empty.
    if (maxima[w].largest) {
      window.litres = maxima[w].largest->scaled(options_.stepMinutes, 60);
      window.kwh = heatKwh(*window.litres, options_.coldC, options_.hotC);
      window.at = timeOfRecord(maxima[w].firstRecord);
    }
    figures.maxVolumes.push_back(window);
  }
}

void FiguresAccumulator::finishLargestDay(ProfileFigures& figures) const {
  if (!hasLargestDay_) return;
  const int step = options_.stepMinutes;
  LargestDay& largest = figures.largestDay;
  largest.day = largestDay_ + 1;
  largest.litres = largestDaySum_.scaled(step, 60);
  std::array<ExactSum, kHoursPerDay> hourly;
  std::array<std::int64_t, kHoursPerDay> hourlyRecords{};
  ExactSum drawn;
  for (std::size_t record = 0; record < largestDayFlows_.size(); ++record) {
    const FlowParts parts = splitFlow(largestDayFlows_[record]);
    // The hour within the day, for example record 5 at a 15-minute step falls in hour 75 / 60 = 1.
    const auto hour = record * step / 60;
    hourly[hour].add(parts);
    ++hourlyRecords[hour];
    drawn.add(parts);
    // Each cumulative value is scaled from the running exact sum, so rounding does not build up
    // over the day.
    largest.cumulativeLitres.push_back(drawn.scaled(step, 60));
  }
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    largest.hourlyMeanFlow[hour] = meanOf(hourly[hour], hourlyRecords[hour]);
  }
}
