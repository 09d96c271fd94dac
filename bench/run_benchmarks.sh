#!/usr/bin/env bash
# Measures the built program against what a user would reach for instead (a paste | mawk
# pipeline, a pandas script, Polars and DuckDB under Node.js) and against the floor (cat of the
# inputs), on the same inputs: median times and ratios taken pair by pair (each other command run
# in turn with ours), peak memory, instructions per record, the record
# micro-benchmarks and, with BENCH_SCALE=1, add over 300 one-minute years; then every aim
# beside its measured figure.
# Usage: bench/run_benchmarks.sh [BUILD_DIR]      BENCH_RUNS=N sets the runs per median (5),
# BENCH_FLOOR_RUNS=N those of ours against the floor and of stats against add (21: these
# commands are short, and on a noisy machine five pairs of them say little); BENCH_SCALE=1 adds
# the scale workload (about 1.3 GB of disk in TMPDIR).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-release}" && pwd)
runs=${BENCH_RUNS:-5}
floorRuns=${BENCH_FLOOR_RUNS:-21}
scaleWanted=${BENCH_SCALE:-0}
program=$build/superpose
# The npm packages of the Node.js peers, kept between runs.
cache=$build/bench-cache
work=$(mktemp -d "${TMPDIR:-/tmp}/superpose-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# 14 different volumes: the six standard ones and eight further ones.
volumes=(100 200 400 800 1600 3200 300 500 600 700 900 1000 1100 1200)
recordsPerYear=525600
scaleInputs=300
failures=0

# The peers, in the order of the rows; a peer with a reason in peerSkipped is not run.
peers=(mawk pandas polars duckdb)
declare -A peerLabel=([mawk]="paste | mawk" [pandas]="python3 + pandas"
  [polars]="Node.js + Polars" [duckdb]="Node.js + DuckDB")
declare -A peerSkipped=()
# The pinned npm packages of the Node.js peers (nodejs-polars's native part named as well: npm
# leaves it out on Node.js 20, below the version it asks for).
polarsPackages=(nodejs-polars@0.25.2)
[ "$(uname -sm)" = "Linux x86_64" ] && polarsPackages+=(nodejs-polars-linux-x64-gnu@0.25.2)
duckdbPackages=(@duckdb/node-api@1.5.6-r.1)

# Median seconds by tool and workload ("ours1", "cat60", "polars1", "oursScale", ...), the
# medians of ours / other and other / ours pair by pair ("cat1", "mawk1", "catScale", ...), peak
# memory in KiB by case, and the other figures the aims are read from.
declare -A seconds=()
declare -A oursOver=()
declare -A otherOver=()
declare -A peakKiBOf=()
perRecord="" statsRatio="" scaleUlimitResult=""

note() { printf '%s\n' "$*"; }
# The last lines of a log as one line, to say why something was skipped.
lastLines() { tail -n "${2:-2}" "$1" 2>/dev/null | tr -s '\r\n' '  ' | sed 's/ *$//' | cut -c1-200; }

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

# Runs a Node.js peer on two inputs of two records and checks the sums.
nodePeerWorks() {  # peer
  printf '     1\r\n     2\r\n' >"$work/try-a.txt"
  printf '    10\r\n    20\r\n' >"$work/try-b.txt"
  printf '    11\r\n    22\r\n' >"$work/try-expected.txt"
  rm -f "$work/try-$1.txt"
  node "$cache/sum_records_$1.mjs" 1 "$work/try-$1.txt" "$work/try-a.txt" "$work/try-b.txt" \
    >/dev/null 2>"$work/$1.err" &&
    cmp -s "$work/try-$1.txt" "$work/try-expected.txt"
}

# Puts a Node.js peer's script into the cache, installs its packages there with npm when they
# are not there yet, and tries it; a peer that cannot be installed or run is skipped.
prepareNodePeer() {  # peer package...
  local peer=$1 package missing=no
  shift
  cp "$here/sum_records_$peer.mjs" "$cache/"
  for package in "$@"; do
    npm ls --prefix "$cache" --depth=0 "$package" >/dev/null 2>&1 || missing=yes
  done
  if [ "$missing" = yes ]; then
    note "Installing $* with npm into $cache..."
    if ! npm install --prefix "$cache" --no-audit --no-fund --loglevel=error "$@" \
      >"$work/npm-$peer.log" 2>&1; then
      peerSkipped[$peer]="npm install $* failed: $(lastLines "$work/npm-$peer.log")"
      return
    fi
  fi
  if ! nodePeerWorks "$peer"; then
    peerSkipped[$peer]="does not add two small profiles: $(lastLines "$work/$peer.err")"
  fi
}

preparePeers() {
  ensureCommand /usr/bin/mawk mawk || peerSkipped[mawk]="/usr/bin/mawk is missing and could not be installed"
  ensurePandas || peerSkipped[pandas]="/usr/bin/python3 has no pandas and python3-pandas could not be installed"
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    peerSkipped[polars]="node and npm are needed to install and run it"
    peerSkipped[duckdb]=${peerSkipped[polars]}
    return
  fi
  mkdir -p "$cache"
  prepareNodePeer polars "${polarsPackages[@]}"
  prepareNodePeer duckdb "${duckdbPackages[@]}"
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

# Ours reads the answers from a file written beforehand (benchWorkload), as cat reads its
# inputs: the time is the program's alone, without a shell's pipe and the process writing it.
runOurs() { (cd "$2" && exec "$program" <"$work/answers-$1.txt" >/dev/null); }
runCat() { cat "${files[@]}" >/dev/null; }
runAddTo() { "$program" add -q -t 1 "${files[@]}" -o "$1" >/dev/null; }

# The peers: each adds the inputs in `files` at a step and writes the sums to a file.
runPeer() {  # peer step output
  case $1 in
    mawk) paste -d' ' "${files[@]}" | mawk -v step="$2" -f "$here/sum_records.awk" >"$3" ;;
    pandas) /usr/bin/python3 "$here/sum_records.py" "$2" "$3" "${files[@]}" ;;
    polars | duckdb) node "$cache/sum_records_$1.mjs" "$2" "$3" "${files[@]}" >/dev/null ;;
  esac 2>"$work/$1.err"
}

# Writes the files just made to the disk before anything is timed: the program's durable write
# (its sync before the rename) would otherwise wait behind the write-back of the benchmark's own
# inputs, which cat, not syncing, never does.
settle() { sync; }
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# The wall time in seconds of one run of the command, into lastSeconds; fails when it fails. The
# shell's own clock (bash 5), read just before the command starts and just after it has ended: a
# `date` process on either side would add its own start, some milliseconds, to every time, and
# bring every ratio of two short commands closer to 1.
timeOnce() {
  local start end
  start=${EPOCHREALTIME/,/.}
  "$@" || return 1
  end=${EPOCHREALTIME/,/.}
  lastSeconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
}

# Runs two commands in turn, A B A B ..., `runs` pairs after one warm-up run of each, and sets
# pairedA and pairedB to the median seconds of each, pairedRatio to the median of A / B pair by
# pair and pairedInverse to that of B / A: the machine's speed drifts, and a ratio taken within a
# pair moves with it less than the ratio of two medians taken apart. Each run starts with the
# disk settled, untimed: an output that a command leaves to the write-back would otherwise be
# written during the next command, and slow down its own sync. The commands are functions
# without arguments; fails as soon as one run fails.
pairedSeconds() {  # commandA commandB
  local timesA=() timesB=() ratios=() inverses=() i
  "$1" || return 1
  "$2" || return 1
  for ((i = 0; i < runs; i++)); do
    settle
    timeOnce "$1" || return 1
    timesA+=("$lastSeconds")
    settle
    timeOnce "$2" || return 1
    timesB+=("$lastSeconds")
    ratios+=("$(awk -v a="${timesA[i]}" -v b="${timesB[i]}" 'BEGIN { printf "%.6f", a / b }')")
    inverses+=("$(awk -v a="${timesA[i]}" -v b="${timesB[i]}" 'BEGIN { printf "%.6f", b / a }')")
  done
  pairedA=$(median "${timesA[@]}")
  pairedB=$(median "${timesB[@]}")
  pairedRatio=$(median "${ratios[@]}")
  pairedInverse=$(median "${inverses[@]}")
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
# The ratios ours / other and other / ours, as measured pair by pair.
ratio() { awk -v r="$1" -v i="$2" -v what="$3" 'BEGIN { printf "ours/%s %.3f  ours %.1fx as fast", what, r, i }'; }
floorRatio() { awk -v r="$1" 'BEGIN { printf "ours/floor %.2f", r }'; }

benchWorkload() {  # step
  local step=$1 folder=$work/w$1 peer
  mapfile -t files < <(inputFiles "$step" "$work/inputs")
  mkdir -p "$folder" && cp "${files[@]}" "$folder"/
  settle
  mapfile -t files < <(inputFiles "$step" "$folder")
  # The commands timed in pairs.
  dialogue "$step" "${#files[@]}" >"$work/answers-$step.txt"
  oursNow() { runOurs "$step" "$folder"; }
  peerNow() { runPeer "$peer" "$step" "$work/$peer.txt"; }
  note ""
  note "W$step: ${#files[@]} inputs of $((recordsPerYear / step)) records (${step}-minute year), median of $runs runs"
  note "  ($floorRuns against cat); each other command timed in turn with ours, the ratio the median of its pairs"
  if ! runs=$floorRuns pairedSeconds oursNow runCat; then
    note "  superpose FAILED"
    failures=$((failures + 1))
    return 0
  fi
  seconds[ours$step]=$pairedA
  seconds[cat$step]=$pairedB
  oursOver[cat$step]=$pairedRatio
  row "superpose" "${seconds[ours$step]}"
  for peer in "${peers[@]}"; do
    if [ -n "${peerSkipped[$peer]:-}" ]; then
      printf '  %-22s skipped: %s\n' "${peerLabel[$peer]}" "${peerSkipped[$peer]}"
    elif pairedSeconds oursNow peerNow; then
      seconds[$peer$step]=$pairedB
      oursOver[$peer$step]=$pairedRatio
      otherOver[$peer$step]=$pairedInverse
      row "${peerLabel[$peer]}" "$pairedB" "$(ratio "$pairedRatio" "$pairedInverse" "$peer")"
    else
      printf '  %-22s FAILED: %s\n' "${peerLabel[$peer]}" "$(lastLines "$work/$peer.err")"
    fi
  done
  row "cat (floor)" "${seconds[cat$step]}" "$(floorRatio "${oursOver[cat$step]}")"
  for peer in "${peers[@]}"; do
    [ -n "${seconds[$peer$step]:-}" ] &&
      checkRecords "${peerLabel[$peer]}" "$step" "$folder/out.txt" "$work/$peer.txt"
  done
  return 0
}

runStats() { "$program" stats -q -t 1 "${files[@]}" >/dev/null; }
runStatsSvg() { "$program" stats -q -t 1 "${files[@]}" --svg "$work/stats.svg" >/dev/null; }

# The figures of the 14 W1 inputs and their sum against writing that sum with add.
benchStats() {
  local addTime statsTime svgTime
  mapfile -t files < <(inputFiles 1 "$work/w1")
  note ""
  # Its ratio is an aim, of two short commands: as many pairs as against the floor.
  note "stats on the W1 inputs against add on the same inputs, median of $floorRuns pairs"
  addNow() { runAddTo "$work/added.txt"; }
  runs=$floorRuns pairedSeconds runStats addNow || return 0
  statsRatio=$(awk -v r="$pairedRatio" 'BEGIN { printf "%.2f", r }')
  row "superpose add" "$pairedB"
  row "superpose stats" "$pairedA" "stats/add $statsRatio (pair by pair)"
  runs=$floorRuns pairedSeconds runStatsSvg addNow || return 0
  row "superpose stats --svg" "$pairedA" "$(awk -v r="$pairedRatio" 'BEGIN { printf "stats --svg/add %.2f (pair by pair)", r }')"
}

timeIsThere() { ensureCommand /usr/bin/time time; }
maximumResidentKiB() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt"; }

dialoguePeakKiB() {  # folder count: our maximum resident set size at step 1, through the dialogue
  (cd "$1" && dialogue 1 "$2" | /usr/bin/time -v "$program" 2>"$work/time.txt" >/dev/null)
  maximumResidentKiB
}

addPeakKiB() {  # output: the maximum resident set size of add over `files`
  /usr/bin/time -v "$program" add -q -t 1 "${files[@]}" -o "$1" 2>"$work/time.txt" >/dev/null
  maximumResidentKiB
}

memoryRow() { printf '  %-34s %7d KiB (%.2f MiB)\n' "$1" "$2" "$(awk -v k="$2" 'BEGIN { print k / 1024 }')"; }

benchMemory() {
  note ""
  if ! timeIsThere; then
    note "Peak memory: skipped, /usr/bin/time is missing and could not be installed"
    return
  fi
  peakKiBOf[one]=$(dialoguePeakKiB "$work/w1" 1)
  peakKiBOf[fourteen]=$(dialoguePeakKiB "$work/w1" 14)
  mapfile -t files < <(inputFiles 1 "$work/w1")
  peakKiBOf[fourteenAdd]=$(addPeakKiB "$work/added.txt")
  peakKiBOf[ten]=$(dialoguePeakKiB "$work/ten" 1)
  note "Peak memory (maximum resident set size, step 1)"
  memoryRow "1 input, one year (dialogue)" "${peakKiBOf[one]}"
  memoryRow "14 inputs, one year (dialogue)" "${peakKiBOf[fourteen]}"
  memoryRow "14 inputs, one year (add)" "${peakKiBOf[fourteenAdd]}"
  memoryRow "1 input, ten years (dialogue)" "${peakKiBOf[ten]}"
}

# add over 300 different one-minute years against cat of them, its peak memory, and the same
# add with at most 64 open files, whose output must be the same bytes.
benchScale() {
  local folder=$work/scale ours status
  note ""
  if [ "$scaleWanted" != 1 ]; then
    note "Scale: skipped (BENCH_SCALE=1 runs it: $scaleInputs one-minute years, about 1.3 GB of disk)"
    return
  fi
  note "Writing the scale inputs..."
  "$build/superpose-examples" --folder "$folder" --only 1 --copies $((scaleInputs - 6))
  settle
  files=("$folder"/01DHW*.txt)
  note "Scale: add over ${#files[@]} inputs of $recordsPerYear records (one-minute years), median of $floorRuns runs"
  scaleNow() { runAddTo "$work/scale-out.txt"; }
  if ! runs=$floorRuns pairedSeconds scaleNow runCat 2>"$work/scale.err"; then
    note "  superpose add FAILED: $(lastLines "$work/scale.err")"
    return
  fi
  seconds[oursScale]=$pairedA
  seconds[catScale]=$pairedB
  oursOver[catScale]=$pairedRatio
  row "superpose add" "${seconds[oursScale]}"
  row "cat (floor)" "${seconds[catScale]}" "$(floorRatio "${oursOver[catScale]}")"
  if timeIsThere; then
    peakKiBOf[scale]=$(addPeakKiB "$work/scale-out.txt")
    memoryRow "peak memory of add" "${peakKiBOf[scale]}"
  fi
  if (ulimit -n 64 && "$program" add -q -t 1 "${files[@]}" -o "$work/scale-out-64.txt") \
    >/dev/null 2>"$work/ulimit.err"; then
    if cmp -s "$work/scale-out.txt" "$work/scale-out-64.txt"; then
      scaleUlimitResult="succeeded, same bytes"
    else
      scaleUlimitResult="succeeded, but DIFFERENT bytes from the unrestricted run"
    fi
  else
    status=$?
    scaleUlimitResult="FAILED with exit status $status"
    note "  under ulimit -n 64: $(lastLines "$work/ulimit.err" 1)"
  fi
  note "  under ulimit -n 64: $scaleUlimitResult"
}

benchInstructions() {
  local total
  note ""
  if ! ensureCommand /usr/bin/valgrind valgrind; then
    note "Instructions per record: skipped, valgrind is missing and could not be installed"
    return
  fi
  note "Instructions (valgrind --tool=callgrind, W1)"
  # The aim counts the pass on one thread. Then both threads in one profile (callgrind's
  # default, --separate-threads=no), for comparison: valgrind runs one thread at a time, so a
  # thread that spins waiting for the other counts instructions that on two cores overlap.
  for threads in 1 2; do
    (cd "$work/w1" && dialogue 1 14 |
      SUPERPOSE_THREADS=$threads valgrind --tool=callgrind \
        --callgrind-out-file="$work/callgrind-$threads.out" "$program" >/dev/null 2>"$work/valgrind.txt")
    total=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind-$threads.out")
    local each
    each=$(awk -v t="$total" -v n=$((14 * recordsPerYear)) 'BEGIN { printf "%.1f", t / n }')
    if [ "$threads" = 1 ]; then
      perRecord=$each
      printf '  one thread:  total Ir %d over %d input records: %s instructions per input record\n' \
        "$total" $((14 * recordsPerYear)) "$each"
    else
      printf '  two threads: total Ir %d over %d input records: %s instructions per input record\n' \
        "$total" $((14 * recordsPerYear)) "$each"
    fi
  done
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

# One aim: what it is about, the measured figure (or why there is none), the target, and
# whether the figure meets it.
aimLine() {  # label measured target [met]
  local verdict=""
  case ${4:-} in
    yes) verdict=met ;;
    no) verdict="NOT MET" ;;
  esac
  printf '  %-47s %-50s %s\n' "$1" "$2 / $3" "$verdict"
}

# Prints "yes" when the value is at most (or with `least`, at least) the limit.
meets() {  # value most|least limit
  awk -v v="$1" -v how="$2" -v limit="$3" 'BEGIN { print ((how == "most" ? v <= limit : v >= limit) ? "yes" : "no") }'
}

floorAim() {  # step limit
  local figure
  if [ -n "${oursOver[cat$1]:-}" ]; then
    figure=$(awk -v r="${oursOver[cat$1]}" 'BEGIN { printf "%.2f", r }')
    aimLine "W$1 time vs the cat floor" "${figure}x its time" "at most ${2}x" "$(meets "$figure" most "$2")"
  else
    aimLine "W$1 time vs the cat floor" "not measured" "at most ${2}x"
  fi
}

speedAim() {  # peer limit
  local figure label="W1 speed vs ${peerLabel[$1]}"
  if [ -n "${otherOver[${1}1]:-}" ]; then
    figure=$(awk -v r="${otherOver[${1}1]}" 'BEGIN { printf "%.2f", r }')
    aimLine "$label" "${figure}x as fast" "at least ${2}x" "$(meets "$figure" least "$2")"
  else
    aimLine "$label" "not measured (${peerSkipped[$1]:-its runs failed})" "at least ${2}x"
  fi
}

memoryAim() {  # label limitMiB case...: the largest peak memory of the cases
  local label=$1 limit=$2 kib most=""
  shift 2
  for kib in "$@"; do
    [ -n "$kib" ] && { [ -z "$most" ] || [ "$kib" -gt "$most" ]; } && most=$kib
  done
  if [ -n "$most" ]; then
    local mib
    mib=$(awk -v k="$most" 'BEGIN { printf "%.2f", k / 1024 }')
    aimLine "$label" "$mib MiB" "at most $limit MiB" "$(meets "$mib" most "$limit")"
  else
    aimLine "$label" "not measured" "at most $limit MiB"
  fi
}

# The measured figures beside the team's targets; measured, never adjusted.
aims() {
  local figure
  note ""
  note "Aims (measured / target)"
  floorAim 1 2.5
  speedAim mawk 25
  speedAim polars 10
  floorAim 6 3
  floorAim 60 3
  if [ -n "$perRecord" ]; then
    aimLine "W1 instructions per input record (one thread)" "$perRecord" "at most 35" "$(meets "$perRecord" most 35)"
  else
    aimLine "W1 instructions per input record (one thread)" "not measured" "at most 35"
  fi
  memoryAim "W1 peak memory, 14 inputs (dialogue, add)" 8 \
    "${peakKiBOf[fourteen]:-}" "${peakKiBOf[fourteenAdd]:-}"
  memoryAim "peak memory, many or long inputs (the others)" 32 \
    "${peakKiBOf[one]:-}" "${peakKiBOf[ten]:-}" "${peakKiBOf[scale]:-}"
  if [ -n "${oursOver[catScale]:-}" ]; then
    figure=$(awk -v r="${oursOver[catScale]}" 'BEGIN { printf "%.2f", r }')
    aimLine "scale: add over $scaleInputs years vs the cat floor" "${figure}x its time" "at most 3x" "$(meets "$figure" most 3)"
  else
    aimLine "scale: add over $scaleInputs years vs the cat floor" "not measured" "at most 3x"
  fi
  if [ -n "$scaleUlimitResult" ]; then
    aimLine "scale: add under ulimit -n 64" "$scaleUlimitResult" "succeeds, same bytes" \
      "$([ "$scaleUlimitResult" = "succeeded, same bytes" ] && echo yes || echo no)"
  else
    aimLine "scale: add under ulimit -n 64" "not run" "succeeds, same bytes"
  fi
  if [ -n "$statsRatio" ]; then
    aimLine "W1 stats vs add" "${statsRatio}x its time" "at most 2x" "$(meets "$statsRatio" most 2)"
  else
    aimLine "W1 stats vs add" "not measured" "at most 2x"
  fi
  [ "$scaleWanted" = 1 ] || note "  (the scale figures need BENCH_SCALE=1)"
  return 0
}

main() {
  [ -x "$program" ] || { note "no program at $program: build first"; exit 1; }
  note "Writing the inputs..."
  "$build/superpose-examples" --folder "$work/inputs" --copies 8
  "$build/superpose-examples" --folder "$work/ten" --years 10 --only 1
  settle
  preparePeers
  for step in 1 6 60; do benchWorkload "$step"; done
  benchStats
  benchMemory
  benchScale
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
