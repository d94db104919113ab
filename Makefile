# What a newcomer types: make run, make test. Everything else is built on these.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-linux test-asan bench bench-window package clean

all: build

deps:
	@scripts/install-deps linux

build: deps
	@cmake --preset linux >/dev/null
	@cmake --build --preset linux -j $(JOBS)

# The window where there is a desktop; elsewhere the code from the command-line tool.
run: build
	@if [[ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]]; then \
		build/linux/authcode; \
	else \
		echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): printing the code instead."; \
		build/linux/authcode-cli; \
	fi

test: test-linux test-asan test-fuzz

test-linux: build
	@ctest --preset linux -j $(JOBS)

# The core and the command-line tool again, with AddressSanitizer and UBSan.
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: build
	@bench/run-bench build/linux

# The Debian package, in build/linux/.
package: build
	@cmake --build --preset linux --target package

# Start-up time and peak RSS of the window against a bare Qt window, on Xvfb.
bench-window: build
	@bench/window-startup.sh build/linux

clean:
	rm -rf build

# Fuzzing: a short run of every fuzzer is part of `make test`; `make fuzz` runs them for
# FUZZ_SECONDS each (default 300) and compares the built-in MD5 with libcrypto on a million inputs.
.PHONY: test-fuzz fuzz fuzz-build
fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

test-fuzz: fuzz-build
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-10} ctest --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-300} ctest --preset fuzz -j $(JOBS)
	@build/fuzz/md5_differential 1000000
