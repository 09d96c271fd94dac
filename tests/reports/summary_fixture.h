// Summaries of small hand-made profiles for the report tests: each input's figures, their sum
// record by record, and the simultaneity, as the stats command puts them together.
#pragma once

#include <string>
#include <vector>

#include "analysis/figures_accumulator.h"

struct NamedProfile {
  std::string name;
  std::vector<double> flows;
};

inline StatsSummary summaryOf(const std::vector<NamedProfile>& profiles,
                              const FiguresOptions& options) {
  StatsSummary summary;
  summary.coldC = options.coldC;
  summary.hotC = options.hotC;
  std::vector<double> sum(profiles.front().flows.size(), 0.0);
  for (const NamedProfile& profile : profiles) {
    FiguresAccumulator accumulator(profile.name, options);
    for (std::size_t k = 0; k < profile.flows.size(); ++k) {
      accumulator.add(profile.flows[k]);
      sum[k] += profile.flows[k];
    }
    summary.inputs.push_back(accumulator.finish());
  }
  if (profiles.size() > 1) {
    FiguresAccumulator accumulator("sum", options);
    for (double flow : sum) accumulator.add(flow);
    summary.sum = accumulator.finish();
    summary.simultaneity = simultaneity(summary.inputs, *summary.sum);
  }
  return summary;
}

// Two days at 60 minutes: a morning and an evening draw-off on each day.
inline std::vector<double> twoDays(double morning, double evening) {
  std::vector<double> flows(48, 0.0);
  flows[7] = morning;
  flows[19] = evening;
  flows[24 + 7] = morning / 2;
  flows[24 + 20] = evening;
  return flows;
}
