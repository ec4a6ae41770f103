#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-deb.sh OUT: builds the Debian packages from a copy of the tree in OUT (dpkg-buildpackage writes beside the
# source, so not beside this tree), checks them with lintian (no error or warning allowed), then unpacks them
# into a scratch root and runs the game from its /usr/games there, headless, on the packaged data.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "$1")"
version=$(dpkg-parsechangelog -S Version)
rm -rf "$out"
mkdir -p "$out/bitfall-$version"
tar --exclude=./build --exclude=./.git --exclude='./obj-*' -c . | tar -x -C "$out/bitfall-$version"
(cd "$out/bitfall-$version" && dpkg-buildpackage -us -uc -b -j"${JOBS:-$(nproc)}" >"$out/build.log" 2>&1) ||
  { tail -40 "$out/build.log"; echo "dpkg-buildpackage failed: $out/build.log"; exit 1; }
changes="$out/bitfall_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
lintian --info --display-info "$changes" | tee "$out/lintian.txt"
if grep -qE '^[EW]: ' "$out/lintian.txt"; then echo "lintian found errors or warnings"; exit 1; fi

root="$out/root"
for deb in "$out"/bitfall_*.deb "$out"/bitfall-data_*.deb; do dpkg-deb -x "$deb" "$root"; done
bin="$root/usr/games/bitfall"
echo '[{"load": "Play"}, {"frames": 30}, {"log": true}]' >"$out/run.json"
"$bin" --headless --script "$out/run.json" --data-dir "$out/data" >"$out/run.out" 2>&1 ||
  { cat "$out/run.out"; echo "the packaged game failed its scenario"; exit 1; }
if grep -q '"error":' "$out/run.out"; then cat "$out/run.out"; echo "a step failed"; exit 1; fi
head -1 "$out/data/bitfall.log" | grep -q "assets $root/usr/share/games/bitfall/assets\$" ||
  { head -1 "$out/data/bitfall.log"; echo "the packaged game did not take the packaged data"; exit 1; }
echo "built, checked and ran: $(ls "$out"/*.deb | xargs -n1 basename | tr '\n' ' ')"
