// Writes the example profiles and the completion marker into a folder.
#include "example_set.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "example_profile.h"

namespace {

// True for multiples of 100 whose hectolitre count is a power of two: 800 gives 8, and 8 & 7 is 0,
// so it is true; 600 gives 6, and 6 & 5 is 4, so it is false. A count of 0 also passes, but the
// loop that uses this starts at 300.
bool isOriginalVolume(int volume) {
  if (volume % 100 != 0) return false;
  const int hectolitres = volume / 100;
  return (hectolitres & (hectolitres - 1)) == 0;
}

std::string twoDigits(int n) {
  return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

// Expects 0 to 999 and pads with zeros, so 16 becomes "016".
std::string threeDigits(int n) {
  return char('0' + n / 100) + twoDigits(n % 100);
}

// Writes the text in one go; the stream's own buffer keeps the system calls large.
std::string writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.close();
  if (!out) return "cannot write " + path.string();
  return {};
}

std::int64_t yearsLitres(int dailyVolume, int years) {
  // The first operand is 64-bit, so the whole product is computed in 64 bits and cannot overflow
  // int.
  return std::int64_t{kDaysPerYear} * years * dailyVolume;
}

std::string renderRates(const std::vector<double>& rates, int timeStep, std::int64_t litres) {
  const std::vector<std::int64_t> units = makeStepUnits(rates, timeStep, litres);
  std::string text;
  // Reserves about nine characters per record line, so the text rarely reallocates.
  text.reserve(units.size() * 9);
  for (const std::int64_t value : units) appendRecordLine(text, value, timeStep);
  return text;
}

}  // namespace

std::vector<int> exampleVolumes(int copies) {
  std::vector<int> volumes(std::begin(kStandardVolumes), std::end(kStandardVolumes));
  // Walks up in steps of 100 from 300, skipping standard volumes. With copies = 3 it adds 300, 500
  // and 600. Zero or negative copies add nothing.
  for (int volume = 300; copies > 0; volume += 100) {
    if (isOriginalVolume(volume)) continue;
    volumes.push_back(volume);
    --copies;
  }
  return volumes;
}

std::string profileFileName(int timeStep, int dailyVolume) {
  // Step 6 and volume 1600 give "06DHW016.txt". Volumes under 100 truncate to "000".
  return twoDigits(timeStep) + "DHW" + threeDigits(dailyVolume / 100) + ".txt";
}

std::string renderProfile(int timeStep, int dailyVolume, int years) {
  return renderRates(makeMinuteRates(dailyVolume, years), timeStep,
                     yearsLitres(dailyVolume, years));
}

std::string writeExampleSet(const ToolOptions& options) {
  const std::filesystem::path folder(options.folder);
  std::error_code error;
  // With an error_code this reports failure instead of throwing. A folder that already exists is
  // not an error.
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot make folder " + options.folder + ": " + error.message();
  for (const int volume : exampleVolumes(options.copies)) {
    // The rates depend only on the volume and years, so they are computed once and shared by every
    // step.
    const std::vector<double> rates = makeMinuteRates(volume, options.years);
    for (const int step : kTimeSteps) {
      if (options.onlyStep != 0 && options.onlyStep != step) continue;
      const std::string text = renderRates(rates, step, yearsLitres(volume, options.years));
      std::string failure = writeFile(folder / profileFileName(step, volume), text);
      // Stops at the first failure. Files already written stay, and no marker is written.
      if (!failure.empty()) return failure;
    }
  }
  // The marker comes last, so its presence means every requested profile was written.
  return writeFile(folder / ".complete", "");
}
