#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program beside a window module of another interface version: it refuses to run it, names both versions,
# and exits non-zero without calling into it (that module aborts if it is run).
# Usage: other-version-module.sh PROGRAM MODULE ASSETS
set -uo pipefail
program=$1 module=$2 assets=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The program looks for its module beside itself: a hard link keeps its path there (a copy where links fail).
ln "$program" "$dir/bitfall" 2>/dev/null || cp "$program" "$dir/bitfall"
cp "$module" "$dir/bitfall-desktop.so"
out=$("$dir/bitfall" --assets "$assets" --data-dir "$dir/data" --screenshot "$dir/shot.png" --after-frames 1 2>&1)
rc=$?
echo "$out"
if [ "$rc" -ne 1 ]; then
  echo "expected exit status 1, got $rc"
  exit 1
fi
if ! grep -q "speaks interface version [0-9]*, this program speaks version [0-9]*" <<<"$out"; then
  echo "the refusal does not name both versions"
  exit 1
fi
