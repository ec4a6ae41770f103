#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of ours is as .clang-format lays it out (CI runs this; it prints each file clang-format would
# change). `clang-format -i FILE` mends one.
set -uo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format || command -v clang-format-14) || { echo "format: clang-format is not installed"; exit 1; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
bad=$(for f in $files; do "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done)
if [ -n "$bad" ]; then
  echo "format: these files are not as .clang-format lays them out (clang-format -i FILE):"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
echo "format: every C++ file is laid out"
