#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Bitfall needs to build, test and play, but only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core libglew-dev libpng-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  desktop-file-utils appstream man-db
)
# `deps.sh --fuzz` adds clang and its sanitizer runtime, for the fuzz targets that CI runs, and ccache, which CI's
# builds go through.
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-14-dev ccache); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "bitfall: installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
