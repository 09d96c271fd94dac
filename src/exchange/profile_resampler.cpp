// Resampled records rendered as a profile's record lines; the volume and peak after are taken
// from the texts as written, as a reader of the new profile will see them.
#include "exchange/profile_resampler.h"

#include <cassert>
#include <string_view>

#include "numbers/bounded_text.h"
#include "numbers/number_format.h"
#include "numbers/number_parse.h"

namespace {

constexpr std::uint32_t kMinutesPerHour = 60;

// The value a reader gets back from the record text of `value`. Only a text rounded up beyond
// the largest real does not read back; the value itself stands for it then.
Real48 valueAsWritten(std::string_view text, Real48 value) {
  std::size_t start = text.find_first_not_of(' ');
  ParsedReal parsed = parseReal(text.substr(start));
  return parsed.ok ? parsed.value : value;
}

Real48 larger(Real48 a, Real48 b) {
  return b.value > a.value ? b : a;
}

}  // namespace

RecordLayout recordLayout(std::int32_t step, std::optional<int> decimals) {
  if (decimals) {
    assert(*decimals >= 0 && *decimals <= kMaxRecordDecimals);
    return RecordLayout{6 + *decimals, *decimals};
  }
  if (step == 1 || step == 6) return RecordLayout{6, 0};
  return RecordLayout{7, 1};
}

ProfileResampler::ProfileResampler(std::int32_t oldStep, std::int32_t newStep, RecordLayout layout,
                                   TextSink& output)
    : resampler_(oldStep, newStep),
      oldStep_(oldStep),
      newStep_(newStep),
      layout_(layout),
      output_(output) {}

void ProfileResampler::take(Real48 oldRecord) {
  summary_.peakBefore =
      summary_.oldRecords == 0 ? oldRecord : larger(summary_.peakBefore, oldRecord);
  ++summary_.oldRecords;
  volumeBefore_.add(oldRecord, static_cast<std::uint32_t>(oldStep_));
  NewRecords records = resampler_.feed(oldRecord);
  if (records.finished) writeRecord(*records.finished, 1, newStep_);
  if (records.repeats > 0) writeRecord(records.repeated, records.repeats, newStep_);
}

ResampleSummary ProfileResampler::finish() {
  if (std::optional<PartialRecord> last = resampler_.finish()) {
    writeRecord(last->value, 1, last->minutes);
    summary_.lastRecordMinutes = last->minutes;
  }
  summary_.volumeBefore = volumeBefore_.quotient(kMinutesPerHour);
  summary_.volumeAfter = volumeAfter_.quotient(kMinutesPerHour);
  return summary_;
}

void ProfileResampler::writeRecord(Real48 value, std::int32_t count, std::int32_t minutesEach) {
  NumberText line = formatReal(value, layout_.width, layout_.decimals);
  Real48 written = valueAsWritten(line.view(), value);
  line.append("\r\n");
  for (std::int32_t i = 0; i < count; ++i) output_.write(line.view());
  summary_.peakAfter = summary_.newRecords == 0 ? written : larger(summary_.peakAfter, written);
  summary_.newRecords += count;
  volumeAfter_.add(written, static_cast<std::uint32_t>(count * minutesEach));
}
