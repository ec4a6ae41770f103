#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries the web build links (SDL2, SDL2_mixer, SDL2_ttf, FreeType, Bullet, SQLite, libpng, zlib)
# for WebAssembly with Debian's Emscripten, from Debian's own source packages, and prints the folder they are
# installed in (include/, lib/). Nothing comes from anywhere but Debian's archive.
#
# The sources are fetched by `apt-get source` through a sources list and package lists of this script's own,
# so the machine's apt configuration is neither read for sources nor changed. The result is kept under
#   ${XDG_CACHE_HOME:-$HOME/.cache}/bitfall-web/libs-<key>
# where the key hashes every source package's version, the compiler's version and this script's text (not its
# path, so that every clone shares the cache): a second build, or CI on the same machine, finds it and builds
# nothing. Only what the game uses is built (SDL's video, audio,
# events and gamepads; Bullet's linear math, collision and dynamics; SQLite's one file), at -O2.
#
#   build-libs.sh            build what is missing, print the folder
#   JOBS=N build-libs.sh     compile N files at once (default 4)
set -euo pipefail

cache="${XDG_CACHE_HOME:-$HOME/.cache}/bitfall-web"
jobs="${JOBS:-4}"
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-mixer libsdl2-ttf bullet sqlite3)
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's emscripten runs its JavaScript tools with the machine's node, which may not be Debian's own.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

say() { echo "build-libs: $*" >&2; }
for tool in emcc emar apt-get dpkg-source tclsh make; do
  command -v "$tool" >/dev/null || { say "$tool is missing: run tools/deps.sh --web"; exit 1; }
done

# A private apt: its own sources list (Debian 12's source archives, signed by Debian's keyring), lists and
# cache. Refreshed at most once a day.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list.new" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1)
# apt hands downloads to its unprivileged user, who cannot write into a root's home.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
stamp="$apt_dir/lists/updated"
if [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
  say "reading Debian's source package lists"
  apt-get "${apt_opts[@]}" update -qq
  touch "$stamp"
fi

# The version apt-get source would fetch, read off the .dsc it names.
versions=""
for p in "${packages[@]}"; do
  dsc="$(apt-get "${apt_opts[@]}" source --print-uris -qq "$p" | grep -o "'[^']*\.dsc'" | head -n1)"
  [ -n "$dsc" ] || { say "Debian has no source package $p"; exit 1; }
  versions+="$(basename "${dsc//\'/}" .dsc)"$'\n'
done
compiler="$(emcc --version | head -n1); $(clang-14 --version 2>/dev/null | head -n1)"
key="$(printf '%s%s\n%s' "$versions" "$compiler" "$(sha256sum < "$here/build-libs.sh")" | sha256sum | cut -c1-16)"
prefix="$cache/libs-$key"
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

started=$SECONDS
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
say "fetching ${packages[*]}"
apt-get "${apt_opts[@]}" source -qq "${packages[@]}" >/dev/null 2>&1 ||
  apt-get "${apt_opts[@]}" source -qq "${packages[@]}" >&2
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }
# Each source tree goes once its library is installed: together they take much more room than the result.
done_with() { rm -rf "$(srcdir "$1")" "$work/obj-"*; }

cflags=(-O2 -ffunction-sections -fdata-sections)
export CFLAGS="${cflags[*]}" CXXFLAGS="${cflags[*]}"

# Compiles the given sources in parallel into lib/lib$1.a; the remaining arguments after "--" are the flags.
archive() {
  local name="$1" objs="$work/obj-$1"
  shift
  local -a srcs=() flags=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do srcs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  flags=("$@")
  mkdir -p "$objs"
  printf '%s\n' "${srcs[@]}" | xargs -P "$jobs" -I{} sh -c '
    src="$1"; shift; obj="'"$objs"'/$(echo "$src" | tr / _).o"
    case "$src" in *.cpp) cc=em++ ;; *) cc=emcc ;; esac
    exec "$cc" '"${cflags[*]}"' "$@" -c "$src" -o "$obj"' _ {} "${flags[@]}"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$objs"/*.o
}

# zlib: the library's own files.
say "zlib"
(
  cd "$(srcdir zlib)"
  archive z adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c inffast.c \
    inflate.c inftrees.c trees.c uncompr.c zutil.c -- -DHAVE_UNISTD_H -DHAVE_STDARG_H
  cp zlib.h zconf.h "$prefix/include/"
)
done_with zlib

# libpng, with its ready-made configuration.
say "libpng"
(
  cd "$(srcdir libpng1.6)"
  cp scripts/pnglibconf.h.prebuilt pnglibconf.h
  archive png png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c \
    pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c -- -I"$prefix/include" -DPNG_ARM_NEON_OPT=0
  cp png.h pngconf.h pnglibconf.h "$prefix/include/"
)
done_with libpng1.6

# FreeType through its CMake build, on the zlib above (else it brings a copy of its own, which clashes), and
# with none of its other optional companions (fonts come as plain TrueType).
say "freetype"
(
  cd "$(srcdir freetype)"
  emcmake cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DBUILD_SHARED_LIBS=OFF >/dev/null
  cmake --build build -j "$jobs" >/dev/null
  cmake --install build >/dev/null
)
done_with freetype

# SDL2 with its Emscripten backend: video (WebGL), audio (Web Audio), events, gamepads, timers; no threads
# (a page without cross-origin isolation has none), no renderer, no haptics or sensors.
say "SDL2"
(
  cd "$(srcdir libsdl2)"
  emcmake cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF \
    -DSDL_MISC=OFF -DSDL_FILE=OFF -DSDL_CPUINFO=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
    -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_CCACHE=OFF >/dev/null
  cmake --build build -j "$jobs" >/dev/null
  cmake --install build >/dev/null
)
# SDL2_mixer and SDL2_ttf need only its headers, installed by now.
done_with libsdl2

# SDL2_mixer's core alone: the game hands it ready samples (Mix_QuickLoad_RAW), so no decoder is needed.
say "SDL2_mixer"
(
  cd "$(srcdir libsdl2-mixer)"
  archive SDL2_mixer src/mixer.c src/music.c src/utils.c src/effect_position.c src/effect_stereoreverse.c \
    src/effects_internal.c src/codecs/load_aiff.c src/codecs/load_voc.c -- \
    -Iinclude -Isrc -Isrc/codecs -I"$prefix/include/SDL2"
  cp include/SDL_mixer.h "$prefix/include/SDL2/"
)
done_with libsdl2-mixer

# SDL2_ttf over the FreeType above, without HarfBuzz (the game lays its text out itself).
say "SDL2_ttf"
(
  cd "$(srcdir libsdl2-ttf)"
  archive SDL2_ttf SDL_ttf.c -- -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0
  cp SDL_ttf.h "$prefix/include/SDL2/"
)
done_with libsdl2-ttf

# Bullet's linear math, collision and dynamics: what the game's physics uses.
say "bullet"
(
  cd "$(srcdir bullet)/src"
  mapfile -t linear < <(find LinearMath -name '*.cpp' | sort)
  mapfile -t collision < <(find BulletCollision -name '*.cpp' | sort)
  # Neither multi-bodies (Featherstone) nor the MLCP solvers: the game's bodies are rigid bodies alone.
  mapfile -t dynamics < <(find BulletDynamics -name '*.cpp' -not -path '*/Featherstone/*' -not -path '*/MLCPSolvers/*' | sort)
  archive LinearMath "${linear[@]}" -- -I. -Wno-everything
  archive BulletCollision "${collision[@]}" -- -I. -Wno-everything
  archive BulletDynamics "${dynamics[@]}" -- -I. -Wno-everything
  mkdir -p "$prefix/include/bullet"
  find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;
  cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/"
)
done_with bullet

# SQLite: its one-file form is generated from the source tree by its own (host) tools, then compiled alone.
say "sqlite"
(
  cd "$(srcdir sqlite3)"
  mkdir -p host && cd host
  CFLAGS=-O1 ../configure --disable-tcl --disable-readline >/dev/null
  make -s sqlite3.c >/dev/null 2>&1 || make sqlite3.c >&2
  archive sqlite3 sqlite3.c -- -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0
  cp sqlite3.h "$prefix/include/"
)
done_with sqlite3

printf '%s%s\n' "$versions" "$compiler" >"$prefix/versions"
touch "$prefix/complete"
rm -rf "$work"
say "built in $((SECONDS - started)) s: $prefix"
echo "$prefix"
