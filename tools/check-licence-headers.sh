#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of ours names its licence (GPL-3.0-or-later) in an SPDX line among its first three lines (CI runs this; it prints
# each file without one). Data files (JSON scenes, recordings, saves) have no comment syntax: debian/copyright
# covers them.
set -uo pipefail
cd "$(dirname "$0")/.."
missing=$(find . \( -path ./build -o -path ./.git -o -path ./obj-\* -o -path ./debian/.debhelper -o -path ./debian/tmp \
                    -o -path './debian/bitfall*' \) -prune -o -type f \
            \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' -o -name CMakeLists.txt \
               -o -name Makefile -o -path ./.ci/run -o -path ./debian/rules -o -path './dist/*' \) ! -name '*.png' -print |
  sort | while read -r f; do
    # AppStream wants its metadata under a permissive licence; the game it describes is GPL all the same.
    licence=GPL-3.0-or-later
    case "$f" in *.metainfo.xml) licence=CC0-1.0 ;; esac
    head -n 3 "$f" | grep -q "SPDX-License-Identifier: $licence" || echo "$f ($licence)"
  done)
if [ -n "$missing" ]; then
  echo "licence: these files lack the line 'SPDX-License-Identifier: LICENCE' in their first three lines:"
  echo "$missing" | sed 's/^/  /'
  exit 1
fi
