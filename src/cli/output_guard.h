// Leaves nothing behind: an output that a command has not completed is removed when it ends.
#pragma once

#include "superposition/superposition.h"

class OutputGuard {
 public:
  explicit OutputGuard(Superposition& engine) : engine_(engine) {}
  ~OutputGuard() { engine_.discardOutput(); }
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;

 private:
  Superposition& engine_;
};
