# The two quick-start commands: `make play` and `make test`. Each installs what is missing, configures and builds.
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: deps configure build play test bench asan clean

deps:
	@bash tools/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@bash tools/play.sh $(BUILD)/bitfall $(ARGS)

test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	@$(MAKE) --no-print-directory asan

# The engine core's tests again under AddressSanitizer and UndefinedBehaviorSanitizer (timed sequences are coroutines).
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS) --target test_core
	@ctest --test-dir build/asan -j $(JOBS) --output-on-failure -R '^Core'

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf build
