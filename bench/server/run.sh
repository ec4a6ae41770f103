#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The services server's benchmark, on loopback only and bounded in count and time (about a minute): a throwaway
# PostgreSQL (tools/pg-test.sh), a board of 1,000 entries, the server pinned to two cores (taskset) with four
# verifier workers, and the load generator (bench_server_load) on the other cores:
#   board reads by 100 keep-alive clients for 10 s, as fast as they are answered and paced at 5,000 a second;
#   the resident memory of the server and its workers;
#   100 submitters of a real replay at once, every run polled until verified (none lost, each verified once);
#   verification speed, in one process, of runs the tests' autopilot plays: 3 minutes of play, and a run played
#   to its last death (the submitters' run is the game binary's own, tests/fixtures/server/run.json).
# Usage: bench/server/run.sh [BUILD_DIR]   (default build/release, else build/dev)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-}
[ -z "$build" ] && { [ -x "$root/build/release/bitfall-server" ] && build=$root/build/release || build=$root/build/dev; }
server_bin=$build/bitfall-server
load=$build/bench/server/bench_server_load
work=$(mktemp -d /tmp/bitfall-bench-XXXXXX)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  "$root/tools/pg-test.sh" stop "$work/pg" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$root/tools/pg-test.sh" start "$work/pg" >/dev/null
cluster=$(cat "$work/pg/url")
psql -q "$cluster" -c "CREATE DATABASE bench"
db="postgresql:///bench${cluster#postgresql:///postgres}"

"$load" record "$work/long" 180
"$load" verify "$work/long/Replays/run-000001.bfr" 5
"$load" record "$work/active" 30
"$load" verify "$work/active/Replays/run-000001.bfr" 5
"$build/bitfall" --headless --data-dir "$work/short" --script "$root/tests/fixtures/server/run.json" >/dev/null 2>&1

"$load" fill "$db" 1000
taskset -c 0,1 "$server_bin" --listen 127.0.0.1:0 --port-file "$work/port" --db "$db" --workers 4 \
  --http-threads 128 --connections 16 --requests-per-second 1000000 --registrations-per-hour 1000000 \
  --submissions-per-minute 1000000 2>"$work/server.log" &
server=$!
while [ ! -s "$work/port" ]; do sleep 0.1; done
port=$(cat "$work/port")
sleep 0.5
others=$(seq -s, 2 $(($(nproc) - 1)))
taskset -c "$others" "$load" boards "$port" 100 10
taskset -c "$others" "$load" boards "$port" 100 10 5000
# shellcheck disable=SC2046
"$load" rss "$server" $(pgrep -P "$server")
taskset -c "$others" "$load" submit "$port" 100 "$work/short/Replays/run-000001.bfr" 120
echo "verifications logged: $(grep -c ' verified, score ' "$work/server.log") for $(grep -c 'POST /v1/runs 202' "$work/server.log") runs accepted"
# shellcheck disable=SC2046
"$load" rss "$server" $(pgrep -P "$server")
