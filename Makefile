# Shortcuts over CMake. PRESET is one of CMakePresets.json's: release (build/),
# dev (build-dev/, quick to compile) or sanitize (build-sanitize/). The fuzz targets have their own
# preset and folder (build-fuzz/, with clang): make fuzz FUZZ_SECONDS=60 runs each that long.
PRESET ?= release
BUILD_DIR := $(if $(filter release,$(PRESET)),build,build-$(PRESET))
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

.PHONY: run test build bench fuzz package format clean configure

run: build
	$(BUILD_DIR)/inkharbour $(ARGS)

test: configure
	@scripts/install-deps
	cmake --build $(BUILD_DIR)
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error --timeout 120 -j $(shell nproc) $(ARGS)

build: configure
	cmake --build $(BUILD_DIR) --target inkharbour

bench: configure
	cmake --build $(BUILD_DIR) --target benchmarks
	@for program in $(BUILD_DIR)/bench/*_bench; do $$program $(ARGS) || exit 1; done

FUZZ_SECONDS ?= 30
fuzz:
	@scripts/install-deps
	@test -f build-fuzz/build.ninja || cmake --preset fuzz
	cmake --build build-fuzz
	fuzz/run $(FUZZ_SECONDS)

configure:
	@scripts/install-deps --no-tests
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

# build/inkharbour-<version>-linux-<arch>.tar.gz: the program with install.sh and uninstall.sh.
package: configure
	cmake --build $(BUILD_DIR) --target tarball

format:
	@clang-format -i $(SOURCES)

clean:
	rm -rf build build-*
