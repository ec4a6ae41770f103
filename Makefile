# SPDX-License-Identifier: GPL-3.0-or-later
# The two quick-start commands: `make play` and `make test`. Each installs what is missing, configures and builds.
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: deps configure build play test test-web bench asan release deb web clean

deps:
	@bash tools/deps.sh --test --bench

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Just the game, optimised, in build/play: neither the tests nor the benchmarks nor what they need.
play:
	@bash tools/deps.sh
	@cmake --preset play >/dev/null
	@cmake --build build/play -j $(JOBS) --target bitfall
	@bash tools/play.sh build/play/bitfall $(ARGS)

test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	@$(MAKE) --no-print-directory asan

# The browser tests, with the web build made first (make test runs them too once build/web exists).
test-web: build
	@$(MAKE) --no-print-directory web
	@ctest --test-dir $(BUILD) --output-on-failure -L web

# The engine core's tests again under AddressSanitizer and UndefinedBehaviorSanitizer (timed sequences are coroutines).
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS) --target test_core
	@ctest --test-dir build/asan -j $(JOBS) --output-on-failure -R '^Core'

# The optimised build a packager makes, with warnings as errors (CI builds it too): everything it installs (the
# game, its window module and icons, the services server).
release:
	@bash tools/deps.sh
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS)

# The Debian packages, built from a copy of the tree in build/deb, checked by lintian, and the game run from them.
deb:
	@bash tools/deps.sh --deb
	@bash tools/build-deb.sh build/deb

# The game for a browser in build/web/ (docs/web.md): Debian's Emscripten, and the libraries built once from
# Debian's source packages by tools/web/build-libs.sh and kept in the user's cache. The game's own files go
# through ccache when it is there.
web:
	@bash tools/deps.sh --web
	@bash tools/web/build.sh

# Every benchmark runs even when one misses its target or cannot measure (bench_memory, bench_desktop exit
# with 1 then); make fails at the end if any did. The server's load generator is bench/server/run.sh's.
bench: build
	@status=0; for b in $(BUILD)/bench/*/bench_*; do \
	  case $$b in *bench_server_load) continue;; esac; \
	  echo "== $$b"; $$b --benchmark_min_time=0.2 || status=1; done; exit $$status

clean:
	rm -rf build
