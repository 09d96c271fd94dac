// The pass as a command shows it: a progress bar with percentage on standard error when that
// is a terminal, and afterwards a warning that names the inputs of other lengths.
#pragma once

#include <cstddef>
#include <vector>

#include "cli/input_options.h"
#include "superposition/superposition.h"

class PassReport : public PassObserver {
 public:
  // Shows the bar only when `showProgress` and standard error is a terminal.
  PassReport(const Superposition& engine, bool showProgress);
  void recordsDone(std::int32_t recordCount) override;
  void passEnded() override;
  void longerInput(std::size_t index) override { longer_.push_back(index); }
  void shorterInput(std::size_t index) override { shorter_.push_back(index); }

  // One warning line on standard error when some input's length differs from the last one's.
  void warnAboutLengths(const JobInputs& job) const;

 private:
  void drawBar(double fraction);

  const Superposition& engine_;
  bool showBar_;
  int shownPercent_ = -1;
  std::vector<std::size_t> longer_;
  std::vector<std::size_t> shorter_;
};
