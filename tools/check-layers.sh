#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include rules that keep the layers honest, checked over src/ (CI runs this; it prints each offending line):
#   - nothing under src/platform includes a game folder;
#   - no game file includes platform/desktop, SDL, GL, Bullet or SQLite headers;
#   - src/platform/core includes no other platform folder;
#   - the play itself (player, attributes, course, progression) includes nothing of run/: a run's recording,
#     replay, daily board and statistics hear the run's events (player/RunEvents.h) instead of being called;
#   - the game's side of the services includes no player or attributes header: what a run adds to them is
#     run/'s glue.
set -uo pipefail
cd "$(dirname "$0")/../src"

game_dirs="player attributes course progression screens services run"
game_files=$(for d in $game_dirs; do [ -d "$d" ] && echo "$d"; done)
failed=0

check() {  # check RULE PATTERN FILES...
  local rule=$1 pattern=$2
  shift 2
  [ $# -eq 0 ] && return
  local hits
  hits=$(grep -rnP "$pattern" --include='*.h' --include='*.cpp' "$@")
  if [ -n "$hits" ]; then
    echo "layering: $rule:"
    echo "$hits" | sed 's/^/  /'
    failed=1
  fi
}

include='^\s*#\s*include\s*[<"]'
check "the platform includes no game code" \
  "$include($(echo $game_dirs | tr ' ' '|'))/" platform
# shellcheck disable=SC2086
check "game code includes no desktop, SDL, GL, Bullet or SQLite header" \
  "${include}(platform/desktop/|SDL|GL/|glew|btBullet|Bullet[A-Za-z]*/|LinearMath/|sqlite3)" $game_files
check "the engine core includes no other platform folder" \
  "${include}platform/(?!core/)[a-z]+/" platform/core
play_dirs=$(for d in player attributes course progression; do [ -d "$d" ] && echo "$d"; done)
# shellcheck disable=SC2086
check "the play includes nothing of run/" "${include}run/" $play_dirs
[ -d services ] && check "the services' game side includes no player or attributes header" \
  "${include}(player|attributes)/" services
[ "$failed" -eq 0 ] && echo "layering: all rules hold"
exit "$failed"
