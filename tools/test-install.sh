#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix, moves the prefix away (so that nothing of the source tree or the
# build can be what the program finds), and runs the installed game headless from there. Checks the installed
# menu entry, AppStream description and manual page with the desktop's own validators where they are present.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
prefix="$tmp/moved"
bin="$prefix/bin/bitfall"

# Nothing of the machine it was built on: the program finds its data relative to itself.
source_dir=$(sed -n 's/^Bitfall_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
for f in "$bin" "$(find "$prefix" -name bitfall-desktop.so)"; do
  if grep -qaF "$source_dir" "$f"; then echo "$f holds the build machine's path $source_dir"; exit 1; fi
done

"$bin" --version | grep -Eqx 'bitfall [0-9]+(\.[0-9]+)*' || { echo "--version does not print the version"; exit 1; }
"$bin" --help | grep -q 'bitfall save dump FILE' || { echo "--help does not list the save commands"; exit 1; }

echo '[{"load": "Play"}, {"frames": 30}, {"log": true}]' >"$tmp/run.json"
"$bin" --headless --script "$tmp/run.json" --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err" ||
  { echo "the installed game failed its scenario:"; cat "$tmp/out" "$tmp/err"; exit 1; }
if grep -q '"error":' "$tmp/out"; then echo "a step failed:"; cat "$tmp/out"; exit 1; fi
head -1 "$tmp/data/bitfall.log" | grep -q "started; assets $prefix/share/bitfall/assets\$" ||
  { echo "the game did not take its assets from the prefix:"; head -1 "$tmp/data/bitfall.log"; exit 1; }

# The window module, loaded from the prefix's library folder: one frame drawn where a display can be had.
find "$prefix" -name bitfall-desktop.so | grep -q . || { echo "not installed: the window module"; exit 1; }
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 540x960x24" "$bin" --data-dir "$tmp/data" --screenshot "$tmp/shot.png" --after-frames 2 \
    >"$tmp/out" 2>&1 && [ -s "$tmp/shot.png" ] || { echo "the installed game opened no window:"; cat "$tmp/out"; exit 1; }
fi

for f in share/applications/io.bitfall.bitfall.desktop share/metainfo/io.bitfall.bitfall.metainfo.xml \
         share/icons/hicolor/scalable/apps/bitfall.svg share/icons/hicolor/48x48/apps/bitfall.png \
         share/icons/hicolor/256x256/apps/bitfall.png share/man/man6/bitfall.6; do
  [ -s "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/io.bitfall.bitfall.desktop"
fi
if command -v appstreamcli >/dev/null; then
  # Not a single remark, pedantic ones included.
  said=$(appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/io.bitfall.bitfall.metainfo.xml" 2>&1) &&
    ! grep -qE '^[EWIP]: ' <<<"$said" || { echo "the AppStream description does not validate cleanly:"; echo "$said"; exit 1; }
fi
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$prefix/share/man/man6/bitfall.6" 2>&1 | grep -q 'bitfall save dump' ||
    { echo "the manual page does not render"; exit 1; }
fi
echo "installed into a prefix and ran from it"
