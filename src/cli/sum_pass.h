// The superposed sums of a command's inputs, record by record, for the commands that write
// something other than the summed profile: resample and export.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/input_options.h"
#include "numbers/real48.h"
#include "superposition/superposition.h"

class SumPass {
 public:
  // Opens the inputs, rotated by their shifts, and refuses an output that is one of them.
  // Failures: CommandFailure.
  SumPass(const InputOptions& options, const JobInputs& job, const std::string& outputName);

  // The pass: every sum, as computed before it is rounded to a record text, goes to `take`.
  // A write of the output that fails meanwhile stops it. Warns about inputs of other lengths
  // when asked. Failures: CommandFailure naming the input or the output; the break: status 255.
  void run(const std::function<void(Real48)>& take, bool warnAboutLengths);

 private:
  const InputOptions& options_;
  const JobInputs& job_;
  std::string outputName_;
  Superposition engine_;
};

// The inputs as the head of an exported file names them: "06DHW002.txt shifted 7 days".
std::vector<std::string> describeInputs(const JobInputs& job);
