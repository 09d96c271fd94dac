// The running sums behind a profile's figures, moved by the records that are not zero, and the
// figures made from them: every volume is the exact sum of flows times the step, rounded once.
#include "analysis/figures_accumulator.h"

#include <cassert>

namespace {

constexpr int kMinutesOfDay = 1440;
constexpr int kDaysOfYear = 365;

// The month (from 0) of each day of a year of 365 days.
constexpr std::array<std::uint8_t, kDaysOfYear> kMonthOfDay = [] {
  constexpr int kMonthDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::array<std::uint8_t, kDaysOfYear> months{};
  int day = 0;
  for (int month = 0; month < kMonthsPerYear; ++month) {
    for (int d = 0; d < kMonthDays[month]; ++d) months[day++] = static_cast<std::uint8_t>(month);
  }
  return months;
}();

// The windows longer than one step, in records; the one-step window is the peak flow.
std::vector<std::int64_t> windowLengths(const std::vector<int>& minutes, int stepMinutes) {
  std::vector<std::int64_t> lengths;
  for (int window : minutes) {
    if (window > stepMinutes) lengths.push_back(window / stepMinutes);
  }
  return lengths;
}

std::optional<double> meanOf(const ExactSum& sum, std::int64_t records) {
  if (records == 0) return std::nullopt;
  return sum.scaled(1, records);
}

}  // namespace

FiguresAccumulator::FiguresAccumulator(std::string name, const FiguresOptions& options)
    : name_(std::move(name)),
      options_(options),
      windowMinutes_(reportedWindows(options)),
      recordsPerDay_(kMinutesOfDay / options.stepMinutes),
      windows_(windowLengths(windowMinutes_, options.stepMinutes)) {
  assert(isValidStep(options.stepMinutes));
  for ([[maybe_unused]] int window : windowMinutes_) {
    assert(isValidWindow(options.stepMinutes, window));
  }
}

void FiguresAccumulator::addFlow(double flow) {
  const std::int64_t record = records_++;
  // Records 0 .. flowRecords_ - 1 all drew so far: the first zero, if any, is the next one.
  if (firstZero_ < 0 && record != flowRecords_) firstZero_ = flowRecords_;
  ++flowRecords_;
  const FlowParts parts = splitFlow(flow);
  // Most records fall on the day of the one before: no division for them.
  if (record - dayStart_ >= recordsPerDay_) closeDaysBefore(record / recordsPerDay_);
  const std::int64_t day = day_;
  const int placeInDay = static_cast<int>(record - dayStart_);
  if (!hasPeak_ || flow > peak_) {
    hasPeak_ = true;
    peak_ = flow;
    peakRecord_ = record;
  }
  total_.add(parts);
  monthly_[kMonthOfDay[day % kDaysOfYear]].add(parts);
  hourly_[placeInDay * options_.stepMinutes / 60].add(parts);
  if (flow > 0.0) {
    drawing_.add(parts);
    ++drawingRecords_;
    if (lastDrawing_ != record - 1) ++drawOffs_;
    lastDrawing_ = record;
  }
  windows_.add(record, parts);
  if (!options_.chartSeries) return;
  daySum_.add(parts);
  dayRecords_.emplace_back(placeInDay, flow);
  histogram_.add(flow);
}

// The day of the records kept ends, and the days between it and `day` drew nothing.
void FiguresAccumulator::closeDaysBefore(std::int64_t day) {
  if (options_.chartSeries) {
    offerDay(day_, daySum_, dayRecords_);
    if (day > day_ + 1) offerDay(day_ + 1, ExactSum{}, {});
  }
  day_ = day;
  dayStart_ = day * recordsPerDay_;
  daySum_ = ExactSum{};
  dayRecords_.clear();
}

// A day that drew more than the largest so far (or the first day) becomes the largest.
void FiguresAccumulator::offerDay(std::int64_t day, const ExactSum& sum,
                                  const std::vector<DayRecord>& records) {
  if (hasLargestDay_ && !largestDaySum_.isLess(sum)) return;
  hasLargestDay_ = true;
  largestDay_ = day;
  largestDaySum_ = sum;
  largestDayRecords_ = records;
}

RecordTime FiguresAccumulator::timeOfRecord(std::int64_t record) const {
  const std::int64_t minute = record * options_.stepMinutes;
  return {minute / kMinutesOfDay + 1, static_cast<int>(minute % kMinutesOfDay)};
}

ProfileFigures FiguresAccumulator::finish() {
  const int step = options_.stepMinutes;
  if (records_ > 0 && options_.chartSeries) {
    const std::int64_t lastDay = (records_ - 1) / recordsPerDay_;
    if (lastDay != day_) closeDaysBefore(lastDay);
    offerDay(day_, daySum_, dayRecords_);
    histogram_.addZeros(records_ - flowRecords_);
  }
  ProfileFigures figures;
  figures.name = name_;
  figures.stepMinutes = step;
  figures.records = records_;
  figures.days = static_cast<double>(records_ * step) / kMinutesOfDay;
  figures.volumeLitres = total_.scaled(step, 60);
  figures.energyKwh = heatKwh(figures.volumeLitres, options_.coldC, options_.hotC);
  if (records_ > 0) {
    // volume / days = sum of flows x (step / 60) / (records x step / 1440)
    figures.meanDailyLitres = total_.scaled(24, records_);
    figures.flowShare = static_cast<double>(drawingRecords_) / static_cast<double>(records_);
  }
  finishPeak(figures);
  finishWindows(figures);
  for (int month = 0; month < kMonthsPerYear; ++month) {
    figures.monthlyLitres[month] = monthly_[month].scaled(step, 60);
  }
  figures.drawOffs = drawOffs_;
  figures.meanFlowWhenDrawing = meanOf(drawing_, drawingRecords_);
  finishMeanDay(figures);
  finishLargestDay(figures);
  if (options_.chartSeries) figures.durationCurve = histogram_.durationCurve(step);
  return figures;
}

// The largest flow, first of equals: a zero record counts where no record above 0 came.
void FiguresAccumulator::finishPeak(ProfileFigures& figures) const {
  double peak = peak_;
  std::int64_t record = peakRecord_;
  if (records_ > flowRecords_ && (!hasPeak_ || peak_ < 0.0)) {
    peak = 0.0;
    record = firstZero_ >= 0 ? firstZero_ : flowRecords_;
  } else if (!hasPeak_) {
    return;
  }
  // A flow of tenths as the double nearest to it (the record text's number), not as read.
  ExactSum shown;
  shown.add(splitFlow(peak));
  figures.peakFlow = shown.value();
  figures.peakAt = timeOfRecord(record);
  figures.peakPowerKw = heatKwh(*figures.peakFlow, options_.coldC, options_.hotC);
}

void FiguresAccumulator::finishWindows(ProfileFigures& figures) {
  windows_.finish(records_);
  const int step = options_.stepMinutes;
  auto longer = windows_.maxima().begin();
  for (int minutes : windowMinutes_) {
    WindowFigure window;
    window.minutes = minutes;
    if (minutes == step && figures.peakFlow) {
      ExactSum peak;
      peak.add(splitFlow(*figures.peakFlow));
      window.litres = peak.scaled(step, 60);
      window.at = figures.peakAt;
    } else if (minutes > step) {
      if (longer->largest) {
        window.litres = longer->largest->scaled(step, 60);
        window.at = timeOfRecord(longer->firstRecord);
      }
      ++longer;
    }
    if (window.litres) window.kwh = heatKwh(*window.litres, options_.coldC, options_.hotC);
    figures.maxVolumes.push_back(window);
  }
}

// The hourly means over all days: the records of each hour are counted from the profile's
// length, the zeros among them included.
void FiguresAccumulator::finishMeanDay(ProfileFigures& figures) const {
  std::array<std::int64_t, kHoursPerDay> hourRecords{};
  const std::int64_t wholeDays = records_ / recordsPerDay_;
  const std::int64_t rest = records_ % recordsPerDay_;
  for (int place = 0; place < recordsPerDay_; ++place) {
    hourRecords[place * options_.stepMinutes / 60] += wholeDays + (place < rest ? 1 : 0);
  }
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    figures.meanDayFlow[hour] = meanOf(hourly_[hour], hourRecords[hour]);
  }
}

void FiguresAccumulator::finishLargestDay(ProfileFigures& figures) const {
  if (!hasLargestDay_) return;
  const int step = options_.stepMinutes;
  LargestDay& largest = figures.largestDay;
  largest.day = largestDay_ + 1;
  largest.litres = largestDaySum_.scaled(step, 60);
  const std::int64_t dayRecords =
      std::min<std::int64_t>(recordsPerDay_, records_ - largestDay_ * recordsPerDay_);
  std::array<ExactSum, kHoursPerDay> hourly;
  std::array<std::int64_t, kHoursPerDay> hourRecords{};
  ExactSum drawn;
  auto next = largestDayRecords_.begin();
  for (int place = 0; place < dayRecords; ++place) {
    const int hour = place * step / 60;
    ++hourRecords[hour];
    if (next != largestDayRecords_.end() && next->first == place) {
      const FlowParts parts = splitFlow(next->second);
      hourly[hour].add(parts);
      drawn.add(parts);
      ++next;
    }
    largest.cumulativeLitres.push_back(drawn.scaled(step, 60));
  }
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    largest.hourlyMeanFlow[hour] = meanOf(hourly[hour], hourRecords[hour]);
  }
}
