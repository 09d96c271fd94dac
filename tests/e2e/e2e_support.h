// What the end-to-end tests share: a scratch folder with profiles, a run of the built program
// in it, and the program's own console texts to build expected transcripts from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/process_runner.h"

// A fresh empty folder, removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;
  // The names of all entries, sorted, hidden ones included.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

// Runs the built program in the folder with the given standard input.
ProcessOutcome runSuperpose(const ScratchFolder& folder, const std::string& input,
                            long breakAfterOutputBytes = -1);

// The console output with the location digits of a stop report replaced by dots.
std::string maskStopLocation(std::string output);

// Profile contents: one value text per line, CR LF.
std::string profileOf(const std::vector<std::string>& values);
// A year of `records` lines; every `period`-th line (from `offset`) holds `drawOff`, the rest
// `zero`.
std::string periodicProfile(long records, long period, long offset, const std::string& drawOff,
                            const std::string& zero);

// The console texts of the dialogue, pass and summary, each with its CR LF.
namespace transcript {
std::string opening();            // the two empty lines
std::string timeScaleQuestion();  // its two lines
std::string timeScaleMessage();   // two empty lines, the message, one empty line
std::string volumeQuestion();     // two empty lines and its two lines
std::string line(const std::string& text);
std::string fileNotFound(const std::string& name);  // the message line and one empty line
std::string outputNameQuestion(const std::string& volumeField);
std::string passStart(const std::string& progress = "");  // "Please wait !" and the progress line
std::string summary(const std::string& litresField, const std::string& dailyTotal,
                    const std::string& newFile);
std::string stopReport(int code);  // with the location masked
}  // namespace transcript
