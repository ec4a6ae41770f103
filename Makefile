# SPDX-License-Identifier: GPL-3.0-or-later
# The two quick-start commands: `make play` and `make test`. Each installs what is missing, configures and builds.
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: deps configure build play test bench asan release clean

deps:
	@bash tools/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Just the game: the tests and benchmarks are built by `make test` and `make bench`.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target bitfall
	@bash tools/play.sh $(BUILD)/bitfall $(ARGS)

test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	@$(MAKE) --no-print-directory asan

# The engine core's tests again under AddressSanitizer and UndefinedBehaviorSanitizer (timed sequences are coroutines).
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS) --target test_core
	@ctest --test-dir build/asan -j $(JOBS) --output-on-failure -R '^Core'

# The optimised build a packager makes, with warnings as errors (CI builds it too).
release: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS) --target bitfall

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf build
