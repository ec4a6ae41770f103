#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include rules that keep the layers honest, checked over src/ (CI runs this; it prints each offending line):
#   - nothing under src/platform includes a game folder;
#   - no game file includes platform/desktop, SDL, GL, Bullet or SQLite headers;
#   - src/platform/core includes no other platform folder;
#   - nothing includes the server but the server, which itself uses no window (platform/desktop, SDL, GL).
#   - the play itself (player, attributes, course, progression) includes nothing of run/: a run's recording,
#     replay, daily board and statistics hear the run's events (player/RunEvents.h) instead of being called;
#   - the game's side of the services includes no player or attributes header: what a run adds to them is
#     run/'s glue;
#   - the platform holds none of the game's own input and icons, which the game declares as data: no key or action
#     enum; none of the game's actions (assets/input/actions.json, those not named "ui.*", which are the widgets'
#     own) read by name in an input call (down, held, up, find, setKey...); none of the game's icons
#     (assets/ui/icons.json) named in a string of the widgets (src/platform/ui);
#   - the platform uses no component type of the game as a type (T&, T*, T::, <T>, "T name;");
#   - nothing includes the server but the server, which itself uses no window (platform/desktop, SDL, GL).
# The rules on the game's input, icons and types read code lines only (comment lines are skipped) and see names,
# not meaning. A game concept under a name of its own, or built from generic words at run time, passes. The action
# and icon names are looked for only where they would be input or shapes, because they are plain words ("left",
# "glitch") that the platform uses for its own things elsewhere; for the same reason a game type whose name is a
# plain word ("Rotation") is caught only where it stands as a type. Game types are found from their BF_COMPONENT registrations, so a plain
# class of the game is not looked for.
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
# shellcheck disable=SC2086
check "only the server includes the server" "${include}server/" platform app $game_files
[ -d server ] && check "the server replays headless: no window, SDL or GL" \
  "${include}(platform/desktop/|SDL|GL/|glew)" server
play_dirs=$(for d in player attributes course progression; do [ -d "$d" ] && echo "$d"; done)
# shellcheck disable=SC2086
check "the play includes nothing of run/" "${include}run/" $play_dirs
[ -d services ] && check "the services' game side includes no player or attributes header" \
  "${include}(player|attributes)/" services

# Code lines only: a match whose text after "file:line:" starts a comment is dropped.
check_code() {  # check_code RULE PATTERN FILES...
  local rule=$1 pattern=$2
  shift 2
  local hits
  hits=$(grep -rnP "$pattern" --include='*.h' --include='*.cpp' "$@" | grep -vP '^[^:]+:[0-9]+:\s*//')
  if [ -n "$hits" ]; then
    echo "layering: $rule:"
    echo "$hits" | sed 's/^/  /'
    failed=1
  fi
}
alternatives() { paste -sd'|' | sed 's/[.]/\\./g'; }
check_code "the platform declares no key or action set of the game" '\benum\s+class\s+(Key|Action)\b' platform
actions=$(grep -oP '"name":\s*"\K[^"]+' ../assets/input/actions.json | grep -v '^ui\.' | alternatives)
[ -n "$actions" ] && check_code "the platform reads none of the game's actions by name (assets/input/actions.json)" \
  "\\b(down|held|up|find|setKey|forKey|forButton|defaultKeys|keysOf|rebind|setAction)\\s*\\(\\s*\"($actions)\"" platform
icons=$(grep -oP '^\s*"\K[A-Za-z0-9_]+(?=":\s*\[)' ../assets/ui/icons.json | alternatives)
[ -n "$icons" ] && check_code "the widgets name none of the game's icons (assets/ui/icons.json)" "\"($icons)\"" platform/ui
# shellcheck disable=SC2086
types=$(grep -rhoP '^\s*BF_COMPONENT\(\K\w+' $game_files | sort -u | paste -sd'|')
[ -n "$types" ] && check_code "the platform uses no component type of the game" \
  "(?<![\\w:\"])($types)(\\s*[&*>]|::|\\s+\\w+\\s*[;=(){,])" platform
# shellcheck disable=SC2086
check "only the server includes the server" "${include}server/" platform app $game_files
[ -d server ] && check "the server replays headless: no window, SDL or GL" \
  "${include}(platform/desktop/|SDL|GL/|glew)" server
[ "$failed" -eq 0 ] && echo "layering: all rules hold"
exit "$failed"
