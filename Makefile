# A thin wrapper around the CMake presets: each target first installs what is missing.
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run test test-asan clean fuzz bench bench-check

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	$(BUILD_DIR)/game/kvarlin

test: build
	@ctest --preset $(PRESET) -j$$(nproc)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Each fuzzer for FUZZ_SECONDS on a corpus kept in build/fuzz/corpus, grown from the seeds;
# the fuzzers run side by side, each one's output in build/fuzz/NAME.log, shown when it fails.
FUZZ_SECONDS ?= 60
FUZZERS = word_list leading_number cue_file
fuzz: deps
	@./fuzz/run-fuzz build
	@pids=""; for f in $(FUZZERS); do \
	    ./fuzz/run-fuzz run $$f $(FUZZ_SECONDS) build/fuzz/corpus/$$f >build/fuzz/$$f.log 2>&1 & \
	    pids="$$pids $$!"; \
	done; failed=""; set -- $(FUZZERS); \
	for p in $$pids; do \
	    if wait $$p; then echo "fuzz $$1: $$(grep -h '^stat::number_of_executed_units' build/fuzz/$$1.log)"; \
	    else cat build/fuzz/$$1.log; echo "fuzz $$1 failed"; failed="$$failed $$1"; fi; shift; \
	done; [ -z "$$failed" ]

# The benchmarks in the release build: the word list and the rules, a long word in the
# window, the start-up, the cues, the game against a sound server. `make bench-check` runs
# every one of them once, briefly, each under a time limit, as CI does: a benchmark that
# hangs or breaks fails it.
BENCH_TARGETS = kvarlin_bench kvarlin kvarlin-bare-window kvarlin-floor-window \
	kvarlin-first-frame kvarlin-cue-latency kvarlin_words_dat kvarlin_cues kvarlin_window_bench
BENCH_MIN_TIME ?= 0.5
STARTUP_RUNS ?= 15
CUE_RUNS ?= 31
SERVER_RUNS ?= 5
BENCH_LIMIT ?=
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target $(BENCH_TARGETS)
	@$(BENCH_LIMIT) build/release/bin/kvarlin_bench --benchmark_min_time=$(BENCH_MIN_TIME)
	@$(BENCH_LIMIT) build/release/bin/kvarlin_window_bench
	@$(BENCH_LIMIT) ./bench/startup-bench --build build/release --runs $(STARTUP_RUNS)
	@SDL_AUDIODRIVER=dummy $(BENCH_LIMIT) build/release/bin/kvarlin-cue-latency \
	    build/release/game/sound $(CUE_RUNS)
	@$(if $(SERVER_RUNS),$(BENCH_LIMIT) ./bench/sound-server-bench --build build/release --runs $(SERVER_RUNS))

# The sound-server benchmark is left out here: it runs the game against the very server
# check that `make test` has run (sound_server.pulseaudio).
bench-check:
	@$(MAKE) --no-print-directory bench BENCH_MIN_TIME=0.01 STARTUP_RUNS=1 CUE_RUNS=3 \
	    SERVER_RUNS= BENCH_LIMIT="timeout 600"

clean:
	rm -rf build

# Installing and packaging. `make install` installs the build of $(PRESET) under $(PREFIX),
# staged under $(DESTDIR) when it is given; `make package` builds the Debian package from
# debian/ in build/deb/ and runs blhc and lintian on it; `make test-install` (root, on a
# machine without the kvarlin package) runs its autopkgtest against this machine, which
# installs it, then removes it and checks that nothing of it is left; `make
# test-reproducible` builds it twice, in two folders, and compares the packages.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install package test-install test-reproducible

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: deps
	@./packaging/build-deb

test-install: deps
	@./tests/package/install-play-remove

# REUSE=build/deb takes the package that `make test-install` built as the first of the two.
REUSE ?=
test-reproducible: deps
	@./tests/package/build-twice $(if $(REUSE),--first $(REUSE))
