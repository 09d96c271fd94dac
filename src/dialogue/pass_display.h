// The pass as the dialogue shows it: "Please wait !", the percentage of a one-minute year after
// every tenth of it, and a message for each input longer than the last one.
#pragma once

#include "dialogue/run_state.h"
#include "superposition/pass_observer.h"

class PassDisplay : public PassObserver {
 public:
  explicit PassDisplay(RunState& state) : state_(state) {}
  void passStarting() override;
  void recordsDone(std::int32_t recordCount) override;
  void passEnded() override;
  void longerInput(std::size_t index) override;

 private:
  RunState& state_;
};

// Runs the pass of the job the dialogue has described, showing it on the console.
void superposeProfiles(RunState& state);
