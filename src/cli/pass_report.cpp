// The command line's progress bar and its warning about inputs of other lengths.
#include "cli/pass_report.h"

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace {

// Each '#' of the bar stands for 2.5 percent.
constexpr int kBarWidth = 40;

std::string namesOf(const JobInputs& job, const std::vector<std::size_t>& indices) {
  std::string names;
  for (std::size_t index : indices) {
    if (!names.empty()) names += ", ";
    names += job.inputs[index].path;
  }
  return names;
}

}  // namespace

PassReport::PassReport(const Superposition& engine, bool showProgress)
    : engine_(engine), showBar_(showProgress && platform::standardErrorIsTerminal()) {}

// The record count is ignored; the engine's own fraction drives the bar.
void PassReport::recordsDone(std::int32_t) {
  if (showBar_) drawBar(engine_.progressFraction());
}

void PassReport::passEnded() {
  // A negative shownPercent_ means the bar was never drawn, so nothing is finished and no newline
  // is written.
  if (!showBar_ || shownPercent_ < 0) return;
  drawBar(1.0);
  std::fputc('\n', stderr);
}

void PassReport::drawBar(double fraction) {
  // The bar is redrawn only when the whole percent changes. For example, 0.437 gives 43 percent
  // and 43 * 40 / 100 = 17 filled cells.
  int percent = static_cast<int>(fraction * 100.0);
  if (percent > 100) percent = 100;
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  int filled = percent * kBarWidth / 100;
  // The leading '\r' returns to the start of the line, so each drawing overwrites the last one.
  std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] " +
                     std::to_string(percent) + "%";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// The lists are filled through longerInput and shorterInput during the pass, so this is called
// after runCommandPass.
void PassReport::warnAboutLengths(const JobInputs& job) const {
  if (longer_.empty() && shorter_.empty()) return;
  std::string line =
      "superpose: warning: the inputs differ in length; the sum ends with the "
      "last input, " +
      job.inputs.back().path;
  if (!longer_.empty()) line += "; longer, cut: " + namesOf(job, longer_);
  if (!shorter_.empty()) line += "; shorter, taken as 0 after their end: " + namesOf(job, shorter_);
  line += "\n";
  std::fputs(line.c_str(), stderr);
}
