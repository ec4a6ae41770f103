#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the readers of outside files for N seconds each (default 60): the save-file reader, the scene and template
# reader, the sound-recipe reader, the replay reader, a replay played through the whole game and the services
# server's request parsers. Builds their libFuzzer targets with clang (ASan and UBSan; the game in a build of its
# own, BUILD_DIR-game, every module instrumented), seeds them (the fixture save files and every cut-short copy of
# them; the shipped and fixture scenes and templates; the shipped sound recipes; the fixture replays and a recorded
# run; requests of every kind), runs them one after another, and prints each one's executions per second.
# Usage: tools/fuzz-saves.sh [SECONDS] [BUILD_DIR] [TARGET...]  (targets: saves scenes recipes replays requests game;
# default all six).
# Without clang++ it says so and exits 0.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build/fuzz}
[ $# -gt 2 ] && shift 2 || set --
targets=${*:-saves scenes recipes replays requests game}

if ! command -v clang++ >/dev/null 2>&1 && ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz-saves: clang++ is not installed; nothing was fuzzed"
  exit 0
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBITFALL_BENCH=OFF >/dev/null

# seed_saves DIR, seed_scenes DIR, seed_recipes DIR: the starting inputs of each target.
seed_saves() {
  for f in "$root"/tests/fixtures/saves/*.data; do
    name=$(basename "$f")
    cp "$f" "$1/$name"
    size=$(wc -c <"$f")
    n=0
    while [ "$n" -lt "$size" ]; do
      head -c "$n" "$f" >"$1/$name.cut$n"
      n=$((n + 1))
    done
  done
}
# The scene target reads its first byte as the kind: even for a scene, odd for a template.
seed_scenes() {
  for f in "$root"/assets/scenes/*.json "$root"/tests/fixtures/core/assets/scenes/*.json; do
    { printf 'S'; cat "$f"; } >"$1/scene-$(basename "$f")"
  done
  for f in "$root"/assets/templates/*.json "$root"/tests/fixtures/core/assets/templates/*.json; do
    { printf 'T'; cat "$f"; } >"$1/template-$(basename "$f")"
  done
}
seed_recipes() {
  find "$root/assets/sounds" -name '*.json' | while read -r f; do
    cp "$f" "$1/$(echo "$f" | sed "s|$root/assets/sounds/||; s|/|-|g")"
  done
}
# A run the game recorded (tests/fixtures/server/run.json) and the fixtures of older and damaged files.
seed_replays() {
  cp "$root"/tests/fixtures/replays/*.bfr "$1/"
}
# The parser is picked by the first byte: 0 name body, 1 achievement body, 2 score, 3 board, 4 paging, 5 bearer, 6 id.
seed_requests() {
  n=0
  for s in '\000{"name": "Ada"}' '\001{"id": "bf_ach_god", "steps": 5}' '\0024040' '\003daily/2027-01-03' \
    '\003character/2' '\00440&20' '\005Bearer 12.0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef' \
    '\00617'; do
    printf "$s" >"$1/request-$n"
    n=$((n + 1))
  done
}
seed_game() { seed_replays "$1"; }

status=0
for t in $targets; do
  case $t in
    saves) binary=fuzz_save_reader; max_len=4200 ;;
    scenes) binary=fuzz_scene_loader; max_len=65536 ;;
    recipes) binary=fuzz_sound_recipe; max_len=65536 ;;
    replays) binary=fuzz_replay_reader; max_len=65536 ;;
    requests) binary=fuzz_request_parsers; max_len=1024 ;;
    game) binary=fuzz_replay_game; max_len=16384 ;;
    *) echo "fuzz-saves: unknown target $t (saves, scenes, recipes, replays, requests or game)"; exit 2 ;;
  esac
  if [ "$t" = game ]; then
    clangxx=$(command -v clang++ || command -v clang++-14)
    flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    cmake -S "$root" -B "$build-game" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBITFALL_BENCH=OFF -DBITFALL_FUZZ_GAME=ON \
      -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      >/dev/null
    jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
    cmake --build "$build-game" --target "$binary" -j "$jobs" >/dev/null
    exe=$build-game/tests/fuzz/$binary
  else
    cmake --build "$build" --target "$binary" >/dev/null
    exe=$build/tests/fuzz/$binary
  fi
  work=$build/fuzz-$t
  mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
  "seed_$t" "$work/seeds"
  log=$work/run.log
  rc=0
  # The game's engines keep their data folders in memory where there is such a folder.
  [ -d /dev/shm ] && export TMPDIR=/dev/shm
  "$exe" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" >"$log" 2>&1 || rc=$?
  echo "fuzz-saves: $binary"
  grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|stat::peak_rss_mb)" "$log" || true
  if [ "$rc" -ne 0 ]; then
    echo "fuzz-saves: $binary found a fault (exit $rc); see $log and $work/artifacts"
    tail -n 40 "$log"
    status=1
  else
    echo "fuzz-saves: $binary: no fault found in $seconds s"
  fi
done
exit $status
