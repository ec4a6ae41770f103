#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make web`: the libraries (built once, cached: build-libs.sh), then the game with the `web` preset into
# build/web/. JOBS=N compiles N files at once (default: the machine's cores, at most 4).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && jobs=4
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
command -v ccache >/dev/null && export EM_COMPILER_WRAPPER=ccache
libs="$(JOBS=$jobs bash tools/web/build-libs.sh)"
cmake --preset web -DBITFALL_WEB_LIBS="$libs" >/dev/null
cmake --build build/web-obj -j "$jobs"
echo "web: build/web/ is ready; serve it with: python3 -m http.server --bind 127.0.0.1 --directory build/web"
