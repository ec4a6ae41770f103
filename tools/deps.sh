#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the chosen build needs, but only those that are missing:
#   deps.sh                 the game alone (what `make play` builds)
#   deps.sh --test          and the tests: GoogleTest, a virtual display, the desktop's validators, PostgreSQL
#   deps.sh --bench         and Google Benchmark
#   deps.sh --fuzz          and clang with its sanitizer runtime, for the fuzz targets that CI runs, and
#                           ccache, which CI's builds go through
#   deps.sh --deb           and the Debian packaging tools (`make deb`)
#   deps.sh --web           and Debian's Emscripten with what tools/web/build-libs.sh needs to build the
#                           libraries from Debian's source packages (`make web`), and what the web build's
#                           tests run in: Debian's Chromium, driven from Python
# The options combine.
set -euo pipefail
packages=(
  build-essential cmake pkg-config gettext
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libglew-dev libpng-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libfmt-dev
  libgl1-mesa-dri
  libcpp-httplib-dev libbrotli-dev zlib1g-dev libsodium-dev libpq-dev libcurl4-openssl-dev
)
for option in "$@"; do
  case "$option" in
    --test) packages+=(libgtest-dev libgmock-dev xvfb xauth desktop-file-utils appstream man-db python3 clang-format postgresql
      glslang-tools) ;;
    --bench) packages+=(libbenchmark-dev) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev ccache) ;;
    --deb) packages+=(debhelper dpkg-dev fakeroot lintian) ;;
    --web) packages+=(emscripten node-acorn dpkg-dev debian-archive-keyring xz-utils tcl
                      chromium python3-websocket python3-pil xvfb xauth) ;;
    *) echo "deps.sh: unknown option $option (--test, --bench, --fuzz, --deb, --web)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "bitfall: installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
# Another install may hold dpkg's lock for a while (CI and a second build on one machine).
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 \
  "${missing[@]}"
