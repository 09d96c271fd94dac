// The parameter dialogue: time scale, the list of daily volumes, the duplicate check, the
// minimum count, and the naming and creation of the output profile.
#include "dialogue/parameter_dialogue.h"

#include "dialogue/console_lines.h"
#include "failure/run_error.h"
#include "numbers/number_format.h"
#include "numbers/number_parse.h"
#include "numbers/number_read.h"
#include "profiles/profile_lookup.h"
#include "profiles/standard_name.h"

namespace {

constexpr std::string_view kExtension = ".txt";

bool isValidTimeScale(std::int16_t minutes) {
  return minutes == 1 || minutes == 6 || minutes == 60;
}

// litres / 100, rounded to the nearest whole number, halves away from zero.
std::int16_t roundedHectolitres(std::int32_t litres) {
  // Division truncates toward zero, so the remainder carries the sign: 250 gives 2 rest 50,
  // rounded to 3; -250 gives -2 rest -50, rounded to -3.
  std::int32_t quotient = litres / 100;
  std::int32_t remainder = litres % 100;
  if (remainder >= 50) ++quotient;
  if (remainder <= -50) --quotient;
  return toInt16(quotient);
}

// Set to 0, which is no valid scale, so the question is asked at least once.
void askTimeScale(RunState& state) {
  state.timeScale = 0;
  while (!isValidTimeScale(state.timeScale)) {
    // Asked again after each refused answer until it is 1, 6 or 60.
    writeConsoleLine(state, StopSite::timeScaleWrite,
                     "Time scale of the profiles to be superponed (in minutes) ?  ");
    writeConsoleLine(state, StopSite::timeScaleWrite, "    (1,6,60),  <return> ");
    // No time scale can come any more: asking again would never end.
    if (answersEnded(state.console.input)) {
      // A failure already pending from reading is reported as itself, before the end of the input
      // is.
      checkPendingFailure(StopSite::timeScaleRead);
      stopRun(failure::kInputEnded, StopSite::timeScaleRead);
    }
    state.timeScale = toInt16(readInteger(state.console.input));
    // The rest of the answer line is dropped, so the next question reads from a fresh line.
    skipRestOfLine(state.console.input);
    checkPendingFailure(StopSite::timeScaleRead);
    if (!isValidTimeScale(state.timeScale)) {
      writeConsoleLine(state, StopSite::timeScaleWrite, "");
      writeConsoleLine(state, StopSite::timeScaleWrite, "");
      writeConsoleLine(state, StopSite::timeScaleWrite,
                       "The time scale shall be 1, 6, or 60 min !");
      writeConsoleLine(state, StopSite::timeScaleWrite, "");
    }
  }
}

// Writes the answer into dailyVolumes[entryCount] even when it is later refused; the refused slot
// is overwritten by the next answer because askVolumes takes entryCount back.
void readVolumeAnswer(RunState& state) {
  writeConsoleLine(state, StopSite::volumeWrite, "");
  writeConsoleLine(state, StopSite::volumeWrite, "");
  writeConsoleLine(state, StopSite::volumeWrite,
                   "Mean daily flow volume (in litres) of load profile to be superponed ?  ");
  writeConsoleLine(state, StopSite::volumeWrite, "    (100,200,400,800,1600,3200),  <return> ");
  readAnswerLine(state.console.input, state.volumeEntry);
  checkPendingFailure(StopSite::volumeRead);
  state.enteredVolume = toInt16(integerFromText(state.volumeEntry.view()));
  state.dailyVolumes[state.entryCount] = state.enteredVolume;
  // For example, 1600 litres gives 16 hectolitres, the figure the standard name is built from.
  state.hectolitres = roundedHectolitres(state.enteredVolume);
}

// A volume is original when its hectolitres are a power of two; halving is exact.
void testOriginality(RunState& state) {
  state.halvedHectolitres.value = state.hectolitres;
  while (state.halvedHectolitres.value > 1) state.halvedHectolitres.value /= 2;
  // 8 halves to exactly 1 and passes; 6 goes 3, 1.5, 0.75 and fails; 0 never enters the loop and
  // fails.
  if (state.halvedHectolitres.value < 1) {
    state.allOriginal = false;
    writeConsoleLine(state, StopSite::volumeWrite,
                     "The given daily load volume does not belong to an original file !");
  }
}

void acceptProfile(RunState& state, std::string_view nameOnDisk) {
  // Only accepted profiles add to the daily total that names and reports the output.
  state.totalDailyVolume += state.enteredVolume;
  testOriginality(state);
  // The input is opened under the name found on disk, not the name as built.
  state.superposition.openInput(nameOnDisk);
  checkPendingFailure(StopSite::inputOpen);
}

// One answer after another until an empty one; answers that are refused are taken back.
void askVolumes(RunState& state) {
  for (;;) {
    // Incremented before the answer is read, so a refused answer must decrement it again.
    ++state.entryCount;
    readVolumeAnswer(state);
    // This check comes before the empty-answer test.
    if (state.enteredVolume % 100 != 0) {
      writeConsoleLine(state, StopSite::volumeWrite,
                       "The load volume shall be a multiple integer of 100 litres !");
      --state.entryCount;
      continue;
    }
    if (state.volumeEntry.empty()) break;
    // A reference to the table entry with the index handed to buildStandardName; the extension is
    // appended to it afterwards.
    FileNameText& name = state.profileNames[state.entryCount];
    buildStandardName(static_cast<std::uint8_t>(state.entryCount), state.hectolitres,
                      state.profileNames, state.hasIdentical, state.timeScale);
    name.append(kExtension);
    FileNameText nameOnDisk;
    if (!profileExists(name.view(), nameOnDisk)) {
      writeConsoleLine(state, StopSite::volumeWrite, "File not found !   ",
                       "Directory does not contain ", name.view());
      writeConsoleLine(state, StopSite::volumeWrite, "");
      --state.entryCount;
      continue;
    }
    // Checked only after the file is found, so the fifteenth existing profile is the one refused.
    if (state.entryCount > kMaxProfiles) {
      writeConsoleLine(state, StopSite::volumeWrite, "At most 14 profiles can be superponed !");
      --state.entryCount;
      continue;
    }
    acceptProfile(state, nameOnDisk.view());
  }
  // The empty answer sits one past the last accepted entry: two accepted profiles leave entryCount
  // at 3 and profileCount at 2.
  state.profileCount = static_cast<std::int16_t>(state.entryCount - 1);
}

// Compares each accepted volume with those before it; one message at the first pair.
void checkDuplicates(RunState& state) {
  // Takes the entries from the last to the first and compares each only with the entries before
  // it. With three profiles: 3 against 1 and 2, then 2 against 1, then 1 against none.
  for (state.checkIndex = 1; state.checkIndex <= state.profileCount; ++state.checkIndex) {
    std::int16_t volume = state.dailyVolumes[state.profileCount - state.checkIndex + 1];
    // entryCount is overwritten here as the inner index.
    for (state.entryCount = 1; state.entryCount <= state.profileCount - state.checkIndex;
         ++state.entryCount) {
      if (state.dailyVolumes[state.entryCount] == volume) {
        writeConsoleLine(state, StopSite::dialogueWrite,
                         "Two or more identical files will be superponed !");
        state.hasIdentical = true;
        return;
      }
    }
  }
}

// With no accepted profile there is nothing to superpose: no output is created or touched.
void checkMinimumCount(RunState& state) {
  // With exactly one profile the run goes on after the message, and an output is still created.
  if (state.profileCount > 1) return;
  writeConsoleLine(state, StopSite::dialogueWrite,
                   "At least two valid profiles need to be superponed !");
  if (state.profileCount == 0) stopRun(failure::kNotOpenForInput, StopSite::noProfile);
  // Zero makes the year summary leave out its daily line, and the output name question shows a
  // load of 0.
  state.totalDailyVolume = 0;
}

void askOutputName(RunState& state, FileNameText& name) {
  for (;;) {
    writeConsoleLine(state, StopSite::outputNameWrite,
                     "Please type in a new filename (not standard file name)");
    writeConsoleLine(state, StopSite::outputNameWrite, "for a file with a load volume of",
                     formatInteger(state.totalDailyVolume, 4).view(), " l/day,");
    writeConsoleLine(state, StopSite::outputNameWrite, "     (without path name or extension). ");
    readAnswerLine(state.console.input, name);
    checkPendingFailure(StopSite::outputNameRead);
    name.append(kExtension);
    // The extension is added before the comparison, so the user types only the bare name; the
    // question repeats until the name is not one of the inputs.
    if (!state.superposition.designatesAnInput(name.c_str())) return;
    writeConsoleLine(state, StopSite::outputNameWrite,
                     "The new file shall not be one of the profiles to be superponed !");
  }
}

void createOutput(RunState& state) {
  // The output takes the table entry just after the last accepted input.
  const int output = state.profileCount + 1;
  FileNameText& name = state.profileNames[output];
  // For example, 200 plus 400 litres gives 6 hectolitres for the standard name.
  state.hectolitres = roundedHectolitres(state.totalDailyVolume);
  // A standard name is used only when there are no duplicates and every volume is original;
  // otherwise the user names the file.
  if (state.hasIdentical || !state.allOriginal) {
    askOutputName(state, name);
  } else {
    buildStandardName(static_cast<std::uint8_t>(output), state.hectolitres, state.profileNames,
                      state.hasIdentical, state.timeScale);
    name.append(kExtension);
  }
  state.superposition.createOutput(name.view());
  checkPendingFailure(StopSite::outputCreate);
}

}  // namespace

void runParameterDialogue(RunState& state) {
  // The time scale comes first because the standard names need it and the engine must have it
  // before any input is opened.
  askTimeScale(state);
  state.superposition.setTimeScale(state.timeScale);
  askVolumes(state);
  // Duplicates are found before the output is created, because hasIdentical decides how the output
  // is named.
  checkDuplicates(state);
  checkMinimumCount(state);
  createOutput(state);
}
