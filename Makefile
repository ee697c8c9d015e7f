# A thin wrapper around the CMake presets: each target first installs what is missing.
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run test test-asan clean fuzz bench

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

# Each fuzzer for FUZZ_SECONDS on a corpus kept in build/fuzz/corpus, grown from the seeds.
FUZZ_SECONDS ?= 60
fuzz: deps
	@./fuzz/run-fuzz build
	@for f in word_list leading_number; do \
	    ./fuzz/run-fuzz run $$f $(FUZZ_SECONDS) build/fuzz/corpus/$$f || exit 1; done

# The benchmarks in the release build: the word list and the rules, a long word in the
# window, the start-up, the cues.
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target kvarlin_bench kvarlin kvarlin-bare-window \
	    kvarlin-floor-window kvarlin-first-frame kvarlin-cue-latency kvarlin_words_dat \
	    kvarlin_cues kvarlin_window_bench
	@build/release/bin/kvarlin_bench
	@build/release/bin/kvarlin_window_bench
	@./bench/startup-bench --build build/release
	@SDL_AUDIODRIVER=dummy build/release/bin/kvarlin-cue-latency build/release/game/sound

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

test-reproducible: deps
	@./tests/package/build-twice
