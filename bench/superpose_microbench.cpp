// Micro-benchmarks of the per-record work: reading a record from a profile file, the real
// type's addition and division, parsing a number and rendering a record text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "example_set.h"
#include "failure/run_error.h"
#include "numbers/number_parse.h"
#include "numbers/real48.h"
#include "profiles/text_file.h"

namespace {

// One year of typical one-minute records, written once to a temporary file.
const std::string& recordFile() {
  // The lambda runs on the first call only, so the file is written once per process and every
  // later benchmark reuses the same path without rewriting it.
  static const std::string path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "superpose_microbench_01DHW004.txt";
    // Binary mode writes the rendered text byte for byte, and trunc replaces whatever an earlier
    // run left under the same name.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string text = renderProfile(1, 400, 1);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.string();
  }();
  return path;
}

// Typical record values: mostly zero, some draw-offs of a few hundred litres per hour.
std::vector<Real48> recordValues() {
  std::vector<Real48> values(1024);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Every seventh index gets a flow and the rest get zero: i = 0 gives 120, i = 7 gives 127, i =
    // 700 gives 120 + 100 = 220. So 147 of the 1024 values are non-zero, all between 120 and 719.
    values[i] = realFromInteger(i % 7 == 0 ? static_cast<std::int32_t>(120 + i % 600) : 0);
  }
  return values;
}

// kIsIterationInvariantRate multiplies the value by the iterations and divides by the elapsed
// time, which gives records per second. kInvert turns that into seconds per record.
void perRecord(benchmark::State& state, double recordsPerIteration) {
  state.counters["per_record"] =
      benchmark::Counter(recordsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void readRecordValueFromFile(benchmark::State& state) {
  const std::string& path = recordFile();
  auto file = std::make_unique<TextFile>();
  std::size_t records = 0;
  for (auto _ : state) {
    // The failure is cleared before each pass, so the check after the loop reflects only the last
    // pass.
    clearPendingFailure();
    openForReading(*file, path);
    // Reset on every pass so that, after the loop, it holds the record count of one pass rather
    // than a running total.
    records = 0;
    while (!atFileEnd(*file)) {
      benchmark::DoNotOptimize(readRecordValue(*file));
      ++records;
    }
    // Closing here lets the next iteration reopen the file and read it again from the start.
    closeTextFile(*file);
  }
  if (pendingFailure() != 0) state.SkipWithError("reading the record file failed");
  perRecord(state, static_cast<double>(records));
}
BENCHMARK(readRecordValueFromFile)->Unit(benchmark::kMillisecond);

void addRealValues(benchmark::State& state) {
  const std::vector<Real48> values = recordValues();
  for (auto _ : state) {
    Real48 sum{};
    // Each addition takes the previous sum, so the additions form one dependent chain and cannot
    // run side by side.
    for (const Real48 value : values) sum = addReal(sum, value).value;
    benchmark::DoNotOptimize(sum);
  }
  perRecord(state, static_cast<double>(values.size()));
}
BENCHMARK(addRealValues);

void divideRealBySixty(benchmark::State& state) {
  const std::vector<Real48> values = recordValues();
  // Built once outside the timed loop, so only the division itself is measured.
  const Real48 sixty = realFromInteger(60);
  for (auto _ : state) {
    for (const Real48 value : values) benchmark::DoNotOptimize(divideReal(value, sixty));
  }
  perRecord(state, static_cast<double>(values.size()));
}
BENCHMARK(divideRealBySixty);

void parseRecordTexts(benchmark::State& state) {
  // Mostly zeros, with whole and one-decimal numbers mixed in; each iteration counts as eight
  // records.
  const std::vector<std::string> texts = {"0", "0", "0", "240", "0", "14.9", "0", "1234"};
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(parseReal(text));
  }
  perRecord(state, static_cast<double>(texts.size()));
}
BENCHMARK(parseRecordTexts);

void formatRecordTexts(benchmark::State& state) {
  const std::vector<Real48> values = recordValues();
  for (auto _ : state) {
    for (const Real48 value : values) benchmark::DoNotOptimize(formatRecordText(value, 1));
  }
  perRecord(state, static_cast<double>(values.size()));
}
BENCHMARK(formatRecordTexts);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
