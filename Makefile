# A thin wrapper around the CMake presets: each target first installs what is missing.
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run test test-asan clean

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

clean:
	rm -rf build

# Installing and packaging. `make install` installs the build of $(PRESET) under $(PREFIX),
# staged under $(DESTDIR) when it is given; `make package` makes the .deb in build/release.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install package

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package:
	@$(MAKE) --no-print-directory build PRESET=release
	@cd build/release && cpack -G DEB
