// The command line's view of a failed read or pass: which file, which line, which record.
#include "cli/pass_failure.h"

#include "cli/command_failure.h"
#include "failure/run_error.h"
#include "profiles/record_locator.h"

namespace {

// Writes a number as two digits with a leading zero, so 7 gives "07" and 45 gives "45"; the
// callers pass hours from 0 to 23 and minutes from 0 to 59.
std::string twoDigits(std::int64_t n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// recordCount is the number of sum records completed, so the failing record is that count plus one
// when numbered from 1, and its time uses the same count as a 0-based index: 96 records done at 15
// minutes gives "record 97 of the sum (day 2, 00:00)".
[[noreturn]] void failAtRecord(const Superposition& engine, std::uint16_t code) {
  std::int32_t record = engine.recordCount();
  failWith(code, "record " + std::to_string(record + 1) + " of the sum (" +
                     recordTimeText(record, engine.timeScale()) +
                     "): " + describeFailureCode(code));
}

}  // namespace

// The minutes since the start are split into whole days and the minute of the day. For example,
// index 100 at step 15 gives 1500 minutes, which is "day 2, 01:00".
std::string recordTimeText(std::int64_t index, std::int16_t step) {
  std::int64_t minutes = index * step;
  std::int64_t minuteOfDay = minutes % 1440;
  return "day " + std::to_string(minutes / 1440 + 1) + ", " + twoDigits(minuteOfDay / 60) + ":" +
         twoDigits(minuteOfDay % 60);
}

// The pending code is read and cleared before the message is built. Only a record that is not a
// number is located: the search runs back from the input's read position. If no record is found
// there, the plain file message is used instead.
void failReadingInput(const Superposition& engine, const JobInputs& job, std::size_t index) {
  std::uint16_t code = pendingFailure();
  clearPendingFailure();
  const std::string& name = job.inputs[index].path;
  if (code == failure::kInvalidNumber) {
    std::optional<RecordLocation> location =
        locateRecordBefore(name, readPosition(engine.inputFile(index)));
    if (location) {
      failWith(code, name + ":" + std::to_string(location->line) + ": \"" + location->text +
                         "\" is not a number");
    }
  }
  failWith(code, fileFailureMessage(name, code));
}

// Any RunStop becomes a CommandFailure. A pass that ends without a stop returns normally.
void runCommandPass(Superposition& engine, const JobInputs& job, const std::string& outputName,
                    PassObserver& observer, RecordObserver* recordObserver) {
  try {
    engine.run(observer, recordObserver);
  } catch (const RunStop& stop) {
    // The break carries no message and is thrown before the status is recorded as a pending
    // failure.
    if (stop.exitStatus == kBreakStatus) throw CommandFailure{kBreakStatus, "", false};
    // The status is stored as the pending failure so that failReadingInput can read it back,
    // together with the file's position.
    recordFailure(static_cast<std::uint16_t>(stop.exitStatus));
    PassPosition position = engine.position();
    switch (stop.site) {
      case StopSite::recordRead:
      case StopSite::endTest:
        // If the position names no input, because it is negative, the last input is blamed.
        failReadingInput(
            engine, job,
            position.input >= 0 ? static_cast<std::size_t>(position.input) : job.inputs.size() - 1);
      // These arithmetic stops belong to a record of the sum rather than to any file, so the
      // pending failure is only cleared.
      case StopSite::stepSumAdd:
      case StopSite::yearLitresDivide:
      case StopSite::yearLitresAdd:
        clearPendingFailure();
        failAtRecord(engine, static_cast<std::uint16_t>(stop.exitStatus));
      // Every other site, such as a write, is reported under the output's name.
      default:
        clearPendingFailure();
        failWith(static_cast<std::uint16_t>(stop.exitStatus),
                 fileFailureMessage(outputName, static_cast<std::uint16_t>(stop.exitStatus)));
    }
  }
}

// A stop while the year's litres are computed names the year's load rather than any file.
Real48 commandYearLoad(const Superposition& engine) {
  try {
    return engine.yearLoadLitres();
  } catch (const RunStop& stop) {
    clearPendingFailure();
    failWith(
        static_cast<std::uint16_t>(stop.exitStatus),
        "the year's load: " + describeFailureCode(static_cast<std::uint16_t>(stop.exitStatus)));
  }
}
