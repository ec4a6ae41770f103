#!/bin/sh
# Fuzzes the save-file reader for N seconds (default 60): builds its libFuzzer target with clang, seeds it with the
# three fixture save files and every cut-short copy of them, runs it, and prints the executions per second.
# Usage: tools/fuzz-saves.sh [SECONDS] [BUILD_DIR]. Without clang++ it says so and exits 0.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build/fuzz}

if ! command -v clang++ >/dev/null 2>&1 && ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz-saves: clang++ is not installed; the save reader was not fuzzed"
  exit 0
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBITFALL_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_save_reader >/dev/null

seeds=$build/fuzz-saves/seeds
corpus=$build/fuzz-saves/corpus
artifacts=$build/fuzz-saves/artifacts
mkdir -p "$seeds" "$corpus" "$artifacts"
for f in "$root"/tests/fixtures/saves/*.data; do
  name=$(basename "$f")
  cp "$f" "$seeds/$name"
  size=$(wc -c <"$f")
  n=0
  while [ "$n" -lt "$size" ]; do
    head -c "$n" "$f" >"$seeds/$name.cut$n"
    n=$((n + 1))
  done
done

log=$build/fuzz-saves/run.log
status=0
"$build/tests/fuzz/fuzz_save_reader" -max_total_time="$seconds" -max_len=4200 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|stat::peak_rss_mb)" "$log" || true
if [ "$status" -ne 0 ]; then
  echo "fuzz-saves: the fuzzer found a fault (exit $status); see $log and $artifacts"
  tail -n 40 "$log"
  exit 1
fi
echo "fuzz-saves: no fault found in $seconds s"
