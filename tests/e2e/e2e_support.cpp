// Scratch folders, program runs and console texts for the end-to-end tests.
#include "e2e/e2e_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// The name joins a steady-clock stamp and a process-wide atomic counter, so two folders made in
// the same tick still differ; create_directories throws if the folder cannot be made.
ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = fs::temp_directory_path() /
          ("superpose-e2e-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Gives the owner full rights on the folder itself first, so a folder left without them can
  // still be entered and emptied; both calls report into `ignored`, so the destructor does not
  // throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
  // Binary mode keeps CR LF exactly as given, with no newline translation; trunc replaces any
  // earlier content.
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchFolder::read(const std::string& name) const {
  // Binary as well, so the comparison with profileOf sees every CR byte.
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool ScratchFolder::has(const std::string& name) const {
  return fs::exists(path_ / name);
}

std::vector<std::string> ScratchFolder::names() const {
  std::vector<std::string> result;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
    result.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted to make lists comparable.
  std::sort(result.begin(), result.end());
  return result;
}

ProcessOutcome runSuperpose(const ScratchFolder& folder, const std::string& input,
                            long breakAfterOutputBytes) {
  ProcessRequest request;
  // SUPERPOSE_EXECUTABLE comes from the build; breakAfterOutputBytes is passed to runProcess
  // unchanged, -1 by default.
  request.program = SUPERPOSE_EXECUTABLE;
  request.workingFolder = folder.path().string();
  request.input = input;
  request.breakAfterOutputBytes = breakAfterOutputBytes;
  return runProcess(request);
}

std::string maskStopLocation(std::string output) {
  const std::string prefix = "Runtime error ";
  // The location starts 21 characters after the prefix begins: "Runtime error " plus a three-digit
  // code and " at ".
  const std::size_t digitsAt = prefix.size() + std::string("NNN at ").size();
  for (std::size_t at = output.find(prefix); at != std::string::npos;
       at = output.find(prefix, at + 1)) {
    // Only a full location of four characters, a colon and four characters is masked, so "Runtime
    // error 106 at 0A1B:0020." becomes "Runtime error 106 at ....:.....", as stopReport builds it;
    // other matches are left alone.
    if (at + digitsAt + 9 > output.size() || output[at + digitsAt + 4] != ':') continue;
    output.replace(at + digitsAt, 9, "....:....");
  }
  return output;
}

std::string profileOf(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values) text += value + "\r\n";
  return text;
}

std::string periodicProfile(long records, long period, long offset, const std::string& drawOff,
                            const std::string& zero) {
  std::string text;
  text.reserve(static_cast<std::size_t>(records) * (zero.size() + 2));
  for (long record = 0; record < records; ++record) {
    // With 5 records, period 2 and offset 1 the lines are zero, drawOff, zero, drawOff, zero; an
    // offset at or above the period never matches.
    text += record % period == offset ? drawOff : zero;
    text += "\r\n";
  }
  return text;
}

namespace transcript {

std::string line(const std::string& text) {
  return text + "\r\n";
}

std::string opening() {
  return "\r\n\r\n";
}

std::string timeScaleQuestion() {
  return line("Time scale of the profiles to be superponed (in minutes) ?  ") +
         line("    (1,6,60),  <return> ");
}

std::string timeScaleMessage() {
  return "\r\n\r\n" + line("The time scale shall be 1, 6, or 60 min !") + "\r\n";
}

std::string volumeQuestion() {
  return "\r\n\r\n" +
         line("Mean daily flow volume (in litres) of load profile to be superponed ?  ") +
         line("    (100,200,400,800,1600,3200),  <return> ");
}

std::string fileNotFound(const std::string& name) {
  return line("File not found !   Directory does not contain " + name) + "\r\n";
}

// volumeField follows "of" directly, so callers pass its leading spaces, as in " 200".
std::string outputNameQuestion(const std::string& volumeField) {
  return line("Please type in a new filename (not standard file name)") +
         line("for a file with a load volume of" + volumeField + " l/day,") +
         line("     (without path name or extension). ");
}

// With the default the progress line is empty, only its CR LF.
std::string passStart(const std::string& progress) {
  return line("Please wait !") + line(progress);
}

std::string summary(const std::string& litresField, const std::string& dailyTotal,
                    const std::string& newFile) {
  std::string text = line("    Total load during the year = " + litresField + " litres");
  // An empty daily total drops the 365-days line, as in the single-profile case.
  if (!dailyTotal.empty()) {
    text += line("                               = 365 days * " + dailyTotal + " l/day");
  }
  return text + "\r\n" + line("New file: " + newFile) + line(" <return> ");
}

std::string stopReport(int code) {
  // Adding 1000 and dropping the first digit pads the code to three: 4 gives "004", 106 gives
  // "106".
  std::string digits = std::to_string(1000 + code).substr(1);
  return "Runtime error " + digits + " at ....:.....\r\n";
}

}  // namespace transcript
