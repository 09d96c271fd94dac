#!/usr/bin/env bash
# Measures the built program against what a user would reach for instead (a paste | mawk
# pipeline, a pandas script) and against the floor (cat of the inputs), on the same inputs:
# median times, peak memory, instructions per record, and the record micro-benchmarks.
# Usage: bench/run_benchmarks.sh [BUILD_DIR]      BENCH_RUNS=N sets the runs per median (5).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-release}" && pwd)
runs=${BENCH_RUNS:-5}
program=$build/superpose
work=$(mktemp -d "${TMPDIR:-/tmp}/superpose-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# 14 different volumes: the six standard ones and eight further ones.
volumes=(100 200 400 800 1600 3200 300 500 600 700 900 1000 1100 1200)
recordsPerYear=525600
failures=0
w1Ours="" w1Mawk="" w1Pandas="" w1Cat="" perRecord="" peakMost="" statsRatio=""

note() { printf '%s\n' "$*"; }

# Installs a Debian package when its command is missing; false when that is not possible.
ensureCommand() {
  local command=$1 package=$2
  [ -x "$command" ] && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null 2>&1 || true
  fi
  [ -x "$command" ]
}

ensurePandas() {
  /usr/bin/python3 -c 'import pandas' 2>/dev/null && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq python3-pandas >/dev/null 2>&1 || true
  fi
  /usr/bin/python3 -c 'import pandas' 2>/dev/null
}

inputFiles() {  # step folder [count]: the input paths, in the order of the dialogue
  local step=$1 folder=$2 count=${3:-${#volumes[@]}} i
  for ((i = 0; i < count; i++)); do
    printf '%s/%02dDHW%03d.txt\n' "$folder" "$step" $((volumes[i] / 100))
  done
}

# The answers: time step, the volumes, an empty line, the output name (asked because most
# volumes are not 100 x a power of two; one input is named 0 l/day), and the final return.
dialogue() {  # step count
  printf '%s\n' "$1" "${volumes[@]:0:$2}" ""
  [ "$2" -gt 1 ] && printf 'out\n'
  printf '\n'
}

runOurs() { (cd "$2" && dialogue "$1" "$3" | "$program" >/dev/null); }
runMawk() { paste -d' ' "${files[@]}" | mawk -v step="$1" -f "$here/sum_records.awk" >"$2"; }
runPandas() { /usr/bin/python3 "$here/sum_records.py" "$1" "$2" "${files[@]}"; }
runCat() { cat "${files[@]}" >/dev/null; }

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# The median wall time in seconds of `runs` runs of the command, after one warm-up run.
medianSeconds() {
  local times=() start end i
  "$@"
  for ((i = 0; i < runs; i++)); do
    start=$(now)
    "$@"
    end=$(now)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
  done
  median "${times[@]}"
}

# Checks an alternative's records against ours; a difference is allowed only at a tie.
checkRecords() {  # label step ours theirs
  local label=$1 step=$2 ours=$3 theirs=$4 result
  if [ "$(wc -l <"$ours")" != "$(wc -l <"$theirs")" ]; then
    note "    $label: DIFFERENT number of records ($(wc -l <"$ours") vs $(wc -l <"$theirs"))"
    failures=$((failures + 1))
    return
  fi
  result=$(paste -d'|' <(paste -d' ' "${files[@]}") "$ours" "$theirs" |
    mawk -F'|' -v step="$step" -f "$here/compare_records.awk")
  if [ "${result% *}" = 0 ]; then
    note "    $label: records equal ours (${result#* } differences at rounding ties)"
  else
    note "    $label: DIFFERENT in ${result% *} records"
    failures=$((failures + 1))
  fi
}

row() { printf '  %-22s %9.4f s' "$1" "$2"; [ -n "${3:-}" ] && printf '   %s' "$3"; printf '\n'; }
ratio() { awk -v a="$1" -v b="$2" -v what="$3" 'BEGIN { printf "ours/%s %.3f  ours %.1fx as fast", what, a / b, b / a }'; }
floorRatio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "ours/floor %.1f", a / b }'; }

benchWorkload() {  # step
  local step=$1 folder=$work/w$1 ours mawkTime pandasTime catTime
  mapfile -t files < <(inputFiles "$step" "$work/inputs")
  mkdir -p "$folder" && cp "${files[@]}" "$folder"/
  mapfile -t files < <(inputFiles "$step" "$folder")
  note ""
  note "W$step: ${#files[@]} inputs of $((recordsPerYear / step)) records (${step}-minute year), median of $runs runs"
  ours=$(medianSeconds runOurs "$step" "$folder" "${#files[@]}")
  row "superpose" "$ours"
  [ "$step" = 1 ] && w1Ours=$ours
  mawkTime=$(medianSeconds runMawk "$step" "$work/mawk.txt")
  row "paste | mawk" "$mawkTime" "$(ratio "$ours" "$mawkTime" mawk)"
  [ "$step" = 1 ] && w1Mawk=$mawkTime
  if [ "$pandasReady" = yes ]; then
    pandasTime=$(medianSeconds runPandas "$step" "$work/pandas.txt")
    row "python3 + pandas" "$pandasTime" "$(ratio "$ours" "$pandasTime" pandas)"
    [ "$step" = 1 ] && w1Pandas=$pandasTime
  else
    note "  python3 + pandas       skipped: $pandasReason"
  fi
  catTime=$(medianSeconds runCat)
  [ "$step" = 1 ] && w1Cat=$catTime
  row "cat (floor)" "$catTime" "$(floorRatio "$ours" "$catTime")"
  checkRecords "paste | mawk" "$step" "$folder/out.txt" "$work/mawk.txt"
  [ "$pandasReady" = yes ] && checkRecords "python3 + pandas" "$step" "$folder/out.txt" "$work/pandas.txt"
  return 0
}

runAdd() { "$program" add -q -t 1 "${files[@]}" -o "$work/added.txt" >/dev/null; }
runStats() { "$program" stats -q -t 1 "${files[@]}" >/dev/null; }
runStatsSvg() { "$program" stats -q -t 1 "${files[@]}" --svg "$work/stats.svg" >/dev/null; }

# The figures of the 14 W1 inputs and their sum against writing that sum with add.
benchStats() {
  local addTime statsTime svgTime
  mapfile -t files < <(inputFiles 1 "$work/w1")
  note ""
  note "stats on the W1 inputs against add on the same inputs, median of $runs runs"
  addTime=$(medianSeconds runAdd)
  row "superpose add" "$addTime"
  statsTime=$(medianSeconds runStats)
  statsRatio=$(awk -v a="$statsTime" -v b="$addTime" 'BEGIN { printf "%.2f", a / b }')
  row "superpose stats" "$statsTime" "stats/add $statsRatio"
  svgTime=$(medianSeconds runStatsSvg)
  row "superpose stats --svg" "$svgTime" "$(awk -v a="$svgTime" -v b="$addTime" 'BEGIN { printf "stats --svg/add %.2f", a / b }')"
}

peakKiB() {  # folder count: our maximum resident set size at step 1
  (cd "$1" && dialogue 1 "$2" | /usr/bin/time -v "$program" 2>"$work/time.txt" >/dev/null)
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

benchMemory() {
  local one fourteen ten
  note ""
  if ! ensureCommand /usr/bin/time time; then
    note "Peak memory: skipped, /usr/bin/time is missing and could not be installed"
    return
  fi
  one=$(peakKiB "$work/w1" 1)
  fourteen=$(peakKiB "$work/w1" 14)
  ten=$(peakKiB "$work/ten" 1)
  peakMost=$(printf '%s\n' "$one" "$fourteen" "$ten" | sort -n | tail -1)
  note "Peak memory (maximum resident set size, step 1)"
  printf '  %-32s %7d KiB (%.2f MiB)\n' "1 input, one year" "$one" "$(awk -v k="$one" 'BEGIN { print k / 1024 }')"
  printf '  %-32s %7d KiB (%.2f MiB)\n' "14 inputs, one year" "$fourteen" "$(awk -v k="$fourteen" 'BEGIN { print k / 1024 }')"
  printf '  %-32s %7d KiB (%.2f MiB)\n' "1 input, ten years" "$ten" "$(awk -v k="$ten" 'BEGIN { print k / 1024 }')"
}

benchInstructions() {
  local total
  note ""
  if ! ensureCommand /usr/bin/valgrind valgrind; then
    note "Instructions per record: skipped, valgrind is missing and could not be installed"
    return
  fi
  (cd "$work/w1" && dialogue 1 14 |
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$program" >/dev/null 2>"$work/valgrind.txt")
  total=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.out")
  perRecord=$(awk -v t="$total" -v n=$((14 * recordsPerYear)) 'BEGIN { printf "%.1f", t / n }')
  note "Instructions (valgrind --tool=callgrind, W1)"
  printf '  total Ir %d over %d input records: %.1f instructions per input record\n' \
    "$total" $((14 * recordsPerYear)) "$perRecord"
}

# The measured figures beside the team's aims; measured, never adjusted.
aims() {
  note ""
  note "Aims (measured / aim)"
  [ -n "$w1Mawk" ] && note "$(awk -v a="$w1Ours" -v b="$w1Mawk" 'BEGIN { printf "  W1 speed vs mawk:    %.1fx as fast / at least 10x", b / a }')"
  [ -n "$w1Pandas" ] && note "$(awk -v a="$w1Ours" -v b="$w1Pandas" 'BEGIN { printf "  W1 speed vs pandas:  %.1fx as fast / at least 10x", b / a }')"
  note "$(awk -v a="$w1Ours" -v b="$w1Cat" 'BEGIN { printf "  W1 vs the cat floor: %.1fx its time / at most 8x", a / b }')"
  [ -n "$perRecord" ] && note "  W1 instructions per input record: $perRecord / at most 150"
  [ -n "$peakMost" ] && note "$(awk -v k="$peakMost" 'BEGIN { printf "  peak memory, largest of the three: %.2f MiB / at most 6 MiB", k / 1024 }')"
  [ -n "$statsRatio" ] && note "  W1 stats vs add: ${statsRatio}x its time / at most 2x"
  return 0
}

benchMicro() {
  note ""
  if [ -x "$build/bench/superpose_microbench" ]; then
    note "Micro-benchmarks (ns per record or per operation)"
    "$build/bench/superpose_microbench" --benchmark_min_time=0.2
  else
    note "Micro-benchmarks: skipped, $build/bench/superpose_microbench was not built (libbenchmark-dev missing?)"
  fi
}

main() {
  [ -x "$program" ] || { note "no program at $program: build first"; exit 1; }
  note "Writing the inputs..."
  "$build/superpose-examples" --folder "$work/inputs" --copies 8
  "$build/superpose-examples" --folder "$work/ten" --years 10 --only 1
  pandasReady=yes
  pandasReason=""
  if ! ensurePandas; then
    pandasReady=no
    pandasReason="/usr/bin/python3 has no pandas and python3-pandas could not be installed"
  fi
  for step in 1 6 60; do benchWorkload "$step"; done
  benchStats
  benchMemory
  benchInstructions
  benchMicro
  aims
  if [ "$failures" -gt 0 ]; then
    note ""
    note "$failures output check(s) FAILED"
    exit 1
  fi
}

main
