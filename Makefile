# What a newcomer types: make run, make test. Everything else is built on these.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-linux test-asan bench clean

all: build

deps:
	@scripts/install-deps linux

build: deps
	@cmake --preset linux >/dev/null
	@cmake --build --preset linux -j $(JOBS)

run: build
	@build/linux/authcode-cli

test: test-linux test-asan

test-linux: build
	@ctest --preset linux -j $(JOBS)

# The core and the command-line tool again, with AddressSanitizer and UBSan.
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: build
	@bench/run-bench build/linux

clean:
	rm -rf build
