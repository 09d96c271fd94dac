// `superpose stats`: the engine's pass without an output, each record handed to the figures of
// its input and the sum's record text, as `add` would write it, to the figures of the sum.
#include "cli/stats_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <memory>

#include "analysis/figures_accumulator.h"
#include "cli/command_failure.h"
#include "cli/output_guard.h"
#include "cli/pass_failure.h"
#include "cli/pass_report.h"
#include "failure/run_error.h"
#include "numbers/number_parse.h"
#include "reports/stats_json.h"
#include "reports/stats_svg.h"
#include "reports/stats_table.h"

namespace {

// Feeds the records of the pass to the figures: each input's value as read, and the sum's
// value as its record text gives it back, so that the sum is the profile `add` writes.
class FiguresRecorder : public RecordObserver {
 public:
  // The chart series only for the profile drawn, the sum or the single input, if any.
  FiguresRecorder(const JobInputs& job, FiguresOptions figures, bool drawn)
      : decimals_(job.step == 60 ? 1 : 0) {
    figures.chartSeries = drawn && job.inputs.size() == 1;
    for (const JobInput& input : job.inputs) inputs_.emplace_back(nameOf(input), figures);
    figures.chartSeries = drawn;
    if (job.inputs.size() > 1) sum_.emplace("sum", figures);
  }

  // The sum's figures, record by record on the pass's thread.
  void record(std::span<const Real48>, Real48 sum, std::string_view recordText) override {
    if (sum_) sum_->add(sum.value == 0.0 ? 0.0 : valueAsWritten(sum, recordText));
  }
  bool takesInputValues() const override { return false; }
  double recordTextsFrom() const override { return kRoundedExactly; }

  // Each input's figures from its non-zero records, a block at a time on the reading thread:
  // only that thread touches the inputs' figures until the pass has ended.
  void inputRecords(std::size_t input, std::span<const InputRecord> nonZero,
                    std::uint32_t records) override {
    FiguresAccumulator& figures = inputs_[input];
    std::uint32_t next = 0;
    for (const InputRecord& taken : nonZero) {
      figures.addZeros(taken.record - next);
      figures.add(taken.value.value);
      next = taken.record + 1;
    }
    figures.addZeros(records - next);
  }
  bool takesInputRecords() const override { return true; }

  StatsSummary finish(const FiguresOptions& figures) {
    StatsSummary summary;
    summary.coldC = figures.coldC;
    summary.hotC = figures.hotC;
    for (FiguresAccumulator& input : inputs_) summary.inputs.push_back(input.finish());
    if (sum_) {
      summary.sum = sum_->finish();
      summary.simultaneity = simultaneity(summary.inputs, *summary.sum);
    }
    return summary;
  }

 private:
  static std::string nameOf(const JobInput& input) {
    if (input.shiftDays == 0) return input.path;
    return input.path + " (shifted " + std::to_string(input.shiftDays) + " d)";
  }
  // The number of the record text: the sum rounded half away from zero to the text's places
  // (none, or one at 60 minutes), which a double does exactly for a sum of the real type;
  // sums from 10^9 up, near the 11 significant digits a text keeps, are read back from it.
  double valueAsWritten(Real48 sum, std::string_view text) const {
    if (std::fabs(sum.value) < kRoundedExactly) {
      return decimals_ == 0 ? std::round(sum.value) : std::round(sum.value * 10.0) / 10.0;
    }
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return parseReal(text).value.value;
  }

  static constexpr double kRoundedExactly = 1e9;

  int decimals_;  // of the record texts
  std::vector<FiguresAccumulator> inputs_;
  std::optional<FiguresAccumulator> sum_;
};

FiguresOptions figuresOptions(const StatsOptions& options, std::int16_t step) {
  for (int minutes : options.windowMinutes) {
    if (!isValidWindow(step, minutes)) {
      failUsage("--window " + std::to_string(minutes) +
                ": a window is a positive multiple of the step (" + std::to_string(step) +
                " minutes)");
    }
  }
  if (!std::isfinite(options.coldC) || !std::isfinite(options.hotC) ||
      !(options.hotC > options.coldC)) {
    failUsage("--hot must be above --cold (degrees Celsius)");
  }
  return {step, options.windowMinutes, options.coldC, options.hotC};
}

// The picture's file, created beside its name before the pass (so that a folder that is not
// there fails at once) and put in place only when written whole.
class PictureFile {
 public:
  ~PictureFile() { discardTextFile(*file_); }
  void create(const std::string& path) {
    openForWriting(*file_, path);
    failOnPending(path);
  }
  void write(const std::string& path, const std::string& text) {
    writeText(*file_, text);
    failOnPending(path);
    closeTextFile(*file_);
    failOnPending(path);
  }

 private:
  static void failOnPending(const std::string& path) {
    if (pendingFailure() == 0) return;
    std::uint16_t code = pendingFailure();
    clearPendingFailure();
    failWith(code, fileFailureMessage(path, code));
  }

  std::unique_ptr<TextFile> file_ = std::make_unique<TextFile>();
};

}  // namespace

CLI::App* addStatsCommand(CLI::App& app, StatsOptions& options) {
  CLI::App* command = app.add_subcommand(
      "stats",
      "Figures of the inputs and of their sum, for sizing heaters, storage and pipes; "
      "no profile is written");
  addInputOptions(*command, options.inputs);
  command
      ->add_option("--window", options.windowMinutes,
                   "also the largest volume in MIN minutes (a multiple of the step; beside one "
                   "step, 60 and 1440); repeatable")
      ->type_name("MIN")
      ->allow_extra_args(false);  // one number per --window: the inputs follow
  command->add_option("--cold", options.coldC, "cold water temperature in degrees Celsius")
      ->capture_default_str();
  command->add_option("--hot", options.hotC, "hot water temperature in degrees Celsius")
      ->capture_default_str();
  command->add_flag("--json", options.json, "the figures as JSON instead of a table");
  command->add_option("--svg", options.svgPath, "also draw the charts into this SVG file")
      ->type_name("FILE");
  return command;
}

void runStatsCommand(const StatsOptions& options) {
  JobInputs job = resolveInputs(options.inputs);
  const FiguresOptions figures = figuresOptions(options, job.step);
  Superposition engine(job.step);
  OutputGuard guard(engine);
  openJobInputs(engine, job);
  PictureFile picture;
  if (!options.svgPath.empty()) {
    if (engine.designatesAnInput(options.svgPath.c_str())) {
      failUsage(options.svgPath + ": the picture would replace one of the inputs; nothing written");
    }
    picture.create(options.svgPath);
  }
  FiguresRecorder recorder(job, figures, !options.svgPath.empty());
  PassReport report(engine, !options.inputs.quiet);
  runCommandPass(engine, job, options.svgPath, report, &recorder);
  report.warnAboutLengths(job);
  const StatsSummary summary = recorder.finish(figures);
  if (!options.svgPath.empty()) picture.write(options.svgPath, statsSvg(summary));
  const std::string text = options.json ? statsJson(summary) : statsTable(summary);
  std::fputs(text.c_str(), stdout);
}
