// The engine's pass with every sum handed on: the commands that resample or export a profile
// see the sums one at a time and never hold the profile.
#include "cli/sum_pass.h"

#include <limits>

#include "cli/command_failure.h"
#include "cli/pass_failure.h"
#include "cli/pass_report.h"
#include "failure/run_error.h"

namespace {

class SumFeed : public RecordObserver {
 public:
  explicit SumFeed(const std::function<void(Real48)>& take) : take_(take) {}
  void record(std::span<const Real48>, Real48 sum, std::string_view) override {
    take_(sum);
    // A write of the output that failed stops the pass here, before the next read: the stop
    // then names the output, not an input.
    checkPendingFailure(StopSite::recordWrite);
  }
  bool takesInputValues() const override { return false; }
  double recordTextsFrom() const override { return std::numeric_limits<double>::infinity(); }

 private:
  const std::function<void(Real48)>& take_;
};

}  // namespace

SumPass::SumPass(const InputOptions& options, const JobInputs& job, const std::string& outputName)
    : options_(options), job_(job), outputName_(outputName), engine_(job.step) {
  openJobInputs(engine_, job);
  if (engine_.designatesAnInput(outputName.c_str())) {
    failUsage(outputName + ": the output would replace one of the inputs; nothing written");
  }
}

void SumPass::run(const std::function<void(Real48)>& take, bool warnAboutLengths) {
  SumFeed feed(take);
  PassReport report(engine_, !options_.quiet);
  runCommandPass(engine_, job_, outputName_, report, &feed);
  if (warnAboutLengths) report.warnAboutLengths(job_);
}

std::vector<std::string> describeInputs(const JobInputs& job) {
  std::vector<std::string> descriptions;
  for (const JobInput& input : job.inputs) {
    std::string text = input.path;
    if (input.shiftDays != 0) {
      bool oneDay = input.shiftDays == 1 || input.shiftDays == -1;
      text += " shifted " + std::to_string(input.shiftDays) + (oneDay ? " day" : " days");
    }
    descriptions.push_back(text);
  }
  return descriptions;
}
