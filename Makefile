# The two set-up commands are `make run` and `make test`; the rest are
# conveniences for working on one build.
SHELL := /bin/sh
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WINEPREFIX_DIR := $(CURDIR)/build/win32/wineprefix

.PHONY: run test setup native native-asan win32 test-native test-asan test-win32 bench sample dist clean

setup:
	@scripts/setup.sh

native: setup
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j $(JOBS)

native-asan: setup
	@cmake --preset native-asan >/dev/null
	@cmake --build --preset native-asan -j $(JOBS)

win32: setup
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32 -j $(JOBS)

test-native: native
	@ctest --preset native -j $(JOBS)

test-asan: native-asan
	@ctest --preset native-asan -j $(JOBS)

test-win32: win32
	@scripts/wine-session $(WINEPREFIX_DIR) ctest --preset win32 -j 4

test: setup
	@scripts/test-all.sh

bench: native
	@if [ -x build/native/bin/blitcore_bench ]; then build/native/bin/blitcore_bench; \
	 else echo "bench: no benchmark built yet"; fi
	@if [ -x build/native/bin/export_bench ]; then build/native/bin/export_bench; fi
	@if [ -x build/native/bin/catalogue_bench ]; then build/native/bin/catalogue_bench; fi

sample: native
	@scripts/make-sample.sh

run: setup
	@scripts/run-designer.sh

# The Windows package, build/win32/figmaker-<version>.zip (its sample data
# comes from the native build's generator).
dist: setup
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j $(JOBS) --target samplegen
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32 -j $(JOBS) --target dist

clean:
	rm -rf build sample
