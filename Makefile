# What a newcomer types: make run, make test. Everything else is built on these.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
# Extra cache settings for the build and build-win32 configurations (the reproducibility check
# builds the release files without the tests).
CONFIGURE_ARGS ?=

.PHONY: all deps deps-run build build-tests run test test-linux test-asan bench bench-window soak package clean deps-win32 build-win32 test-win32 package-win32 screenshots

all: build

# What building and running need; the tests' packages come with `deps`.
deps-run:
	@scripts/install-deps run

deps:
	@scripts/install-deps linux

# A build folder whose compiler or C library an install has changed since it was built is
# built anew (scripts/toolchain-record), so that no build mixes two toolchains.
configure = cmake --preset $(1) $(2) >/dev/null && scripts/toolchain-record build/$(1)

# The two programs alone; the tests and benchmarks are built by the targets that run them
# (build-tests insists on their libraries).
build: deps-run
	@$(call configure,linux,$(CONFIGURE_ARGS))
	@cmake --build --preset linux -j $(JOBS) --target authcode authcode-cli

build-tests: deps
	@$(call configure,linux,-DAUTHCODE_REQUIRE_TEST_TOOLS=ON)
	@cmake --build --preset linux -j $(JOBS)

# The form's facts (title, size, place, controls) that every script driving a window reads,
# printed by a small program of the Linux build (tests/support/WindowFacts.cpp).
.PHONY: window-facts
window-facts: build
	@cmake --build --preset linux -j $(JOBS) --target window-facts

# The window where there is a desktop; elsewhere the code from the command-line tool.
run: build
	@if [[ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]]; then \
		build/linux/authcode; \
	else \
		echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): printing the code instead."; \
		build/linux/authcode-cli; \
	fi

test: test-format test-linux test-asan test-fuzz test-win32 test-signing test-win32-pc test-commands test-reproducible-quick test-fleet test-docs

test-linux: build-tests
	@ctest --preset linux -j $(JOBS)

# The core and the command-line tool again, with AddressSanitizer and UBSan.
test-asan: deps
	@$(call configure,asan)
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

deps-win32:
	@scripts/install-deps win32

# The Windows programs for 32-bit x86: build/win32/authcode.exe and build/win32/authcode-cli.exe.
build-win32: deps-win32
	@$(call configure,win32,$(CONFIGURE_ARGS))
	@cmake --build --preset win32 -j $(JOBS)

# The zip for users: build/win32/authcode-win32-VERSION.zip (both programs and the read-me in
# English, Simplified and Traditional Chinese), the library's download
# authcode-sdk-win32-VERSION.zip beside it, and SHA256SUMS for both zips and both programs.
# With SIGN_KEY and SIGN_CERT (or SIGN_PKCS11_MODULE) the programs (and both DLLs) are signed
# with Authenticode before they are packed (scripts/sign-win32), and with MINISIGN_KEY
# SHA256SUMS gets SHA256SUMS.minisig (scripts/sign-sums).
package-win32: build-win32 wheel-win32
	@scripts/package-win32 --sdk build/win32/lib build/win32-x64/lib $(wheel) lib/authcode.h \
	  packaging/win32/SDK-README.txt build/win32

# The library for x86-64 Windows (build/win32-x64/lib), beside the 32-bit one in build/win32/lib:
# the wheel and the library's download (authcode-sdk-win32-VERSION.zip) hold both.
.PHONY: build-win32-x64-library wheel-win32
build-win32-x64-library: deps-win32
	@$(call configure,win32-x64)
	@cmake --build --preset win32-x64 -j $(JOBS) --target authcode_library

# The Python module's wheel for Windows, built offline with Debian's pip (python/build-wheel).
# (build-wheel leaves one wheel in the folder; expanded when package-win32 runs, after it.)
wheel = $(wildcard build/win32/wheel/cpuid_authcode-*.whl)
wheel-win32: build-win32 build-win32-x64-library
	@python/build-wheel windows build/win32/lib/authcode.dll build/win32-x64/lib/authcode.dll \
	  build/win32/wheel >/dev/null

# docs/window-linux.png and docs/window-windows.png from the programs built here; Wine runs
# the x86-64 build, which any 64-bit kernel can run.
screenshots: deps window-facts deps-win32
	@$(call configure,win32-x64)
	@cmake --build --preset win32-x64 -j $(JOBS)
	@scripts/screenshots

# The built Windows files checked from Linux, then the Wine tests. Where the kernel runs no
# 32-bit programs (and so no 32-bit Wine), they run on the same sources built for x86-64.
test-win32: build-win32 package-win32 window-facts
	@ctest --preset win32 -j $(JOBS)
	@tests/win32/sdk_test.sh $(wildcard build/win32/authcode-sdk-win32-*.zip) build/linux/authcode-cli
	@if /usr/lib/wine/wine --version >/dev/null 2>&1; then \
	  ctest --preset win32-wine -j $(JOBS); \
	else \
	  echo "32-bit Wine cannot run here (the kernel runs no 32-bit programs):" \
	       "the Wine tests run on the x86-64 build of the same sources."; \
	  $(call configure,win32-x64) && \
	  cmake --build --preset win32-x64 -j $(JOBS) && \
	  ctest --preset win32-x64 -j $(JOBS); \
	fi

# The publisher's signatures with throw-away keys (tests/release/signing_test.py): the release
# signed and unsigned, wrong keys, scripts/verify-release, and the signed programs under Wine
# (the x86-64 build where the kernel runs no 32-bit programs, as in test-win32).
.PHONY: test-signing
test-signing: package-win32 window-facts
	@if /usr/lib/wine/wine --version >/dev/null 2>&1; then \
	  tests/release/signing_test.py build/win32 build/win32 build/linux/authcode-cli; \
	else \
	  $(call configure,win32-x64) && \
	  cmake --build --preset win32-x64 -j $(JOBS) --target authcode authcode-cli argv_logger && \
	  tests/release/signing_test.py build/win32 build/win32-x64 build/linux/authcode-cli; \
	fi

# The 32-bit Windows programs as built, run in an emulated PC with 32-bit Wine (tests/testpc):
# the command-line tool on several processor models, the window, the library search.
# test-win32-pc-all adds the behaviour table.
.PHONY: test-win32-pc test-win32-pc-all
test-win32-pc: build-win32 window-facts
	@tests/testpc/pc_test.sh build/win32 build/linux/authcode-cli

test-win32-pc-all: build-win32 window-facts
	@tests/testpc/pc_test.sh --all build/win32 build/linux/authcode-cli

# Every program against its floor (bench/floors: the least the machine must do for the same
# result), side by side: the library's call, the tool's start, the Python call, the Linux window
# and the Windows window under Wine; then the fleet.
bench: build-tests
	@bench/run-bench build/linux $(BENCH_ARGS)
	@$(MAKE) --no-print-directory bench-window
	@$(MAKE) --no-print-directory bench-wine-window
	@$(MAKE) --no-print-directory bench-fleet

# authcode.exe (x86-64, under Wine) against a bare Win32 window's start-up, on Xvfb.
.PHONY: bench-wine-window
bench-wine-window: deps deps-win32
	@$(call configure,win32-x64)
	@cmake --build --preset win32-x64 -j $(JOBS) --target authcode window-floor
	@$(call configure,linux,$(CONFIGURE_ARGS))
	@cmake --build --preset linux -j $(JOBS) --target startup-probe
	@bench/wine-window-startup.sh build/win32-x64 build/linux $(WINDOW_RUNS)

# The fleet role against its floors (one raw command per host; a playbook of command and copy)
# on 10, 100 and 1,000 local hosts, then on hosts over SSH (network namespaces: root, through
# sudo otherwise). Many minutes; not part of make test.
.PHONY: bench-fleet
bench-fleet: build
	@if [[ $$(id -u) -eq 0 ]]; then bench/fleet-bench build/linux $(FLEET_BENCH_ARGS); \
	else sudo bench/fleet-bench build/linux $(FLEET_BENCH_ARGS); fi

# The Python module's wheel for Linux (x86-64) with its library, built offline like the Windows
# one: build/linux/wheel/cpuid_authcode-VERSION-py3-none-manylinux_2_N_x86_64.whl.
.PHONY: wheel
wheel: deps
	@$(call configure,linux,$(CONFIGURE_ARGS))
	@cmake --build --preset linux -j $(JOBS) --target authcode_wheel

# The Debian package and SHA256SUMS beside it, in build/linux/, and SHA256SUMS.minisig when
# MINISIGN_KEY names the publisher's minisign key (scripts/sign-sums).
# The archive's member rights come from the umask; Debian's own is 022.
package: deps build
	@scripts/sign-sums --check
	@umask 022 && cmake --build --preset linux --target package
	@scripts/sign-sums build/linux

# The window clicked for SOAK_SECONDS (default ten minutes); its memory must stay flat.
soak: deps window-facts
	@bench/soak-window.sh build/linux

# Start-up time and peak RSS of the window against its floor, a bare Qt window, on Xvfb.
bench-window: build-tests
	@bench/window-startup.sh build/linux $(WINDOW_RUNS)

clean:
	rm -rf build

# Fuzzing: a short run of every fuzzer is part of `make test`; `make fuzz` runs them for
# FUZZ_SECONDS each (default 300) and compares the built-in MD5 with libcrypto on a million inputs.
.PHONY: test-fuzz fuzz fuzz-build
fuzz-build: deps
	@$(call configure,fuzz)
	@cmake --build --preset fuzz -j $(JOBS)

test-fuzz: fuzz-build
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-10} ctest --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-300} ctest --preset fuzz -j $(JOBS)
	@build/fuzz/md5_differential 1000000

# Every make command that docs/building.md names, in a quick form, so that none of them rots.
.PHONY: test-commands
test-commands: build
	@env -u DISPLAY -u WAYLAND_DISPLAY $(MAKE) --no-print-directory run | tail -n 1 | grep -Eqx '[0-9A-F]{6}-[0-9A-F]{6}'
	@$(MAKE) --no-print-directory bench BENCH_ARGS="--benchmark_min_time=0.01 --benchmark_repetitions=3" \
	  PAIR_ROUNDS=3 WINDOW_RUNS=3 FLEET_BENCH_ARGS="--hosts 2 --no-ssh" >/dev/null
	@$(MAKE) --no-print-directory bench-window WINDOW_RUNS=3 >/dev/null
	@SOAK_SECONDS=12 $(MAKE) --no-print-directory soak >/dev/null
	@FUZZ_SECONDS=2 $(MAKE) --no-print-directory fuzz >/dev/null
	@$(MAKE) --no-print-directory package >/dev/null
	@$(MAKE) --no-print-directory wheel >/dev/null
	@echo "documented commands: make run, bench, bench-window, soak, fuzz, package and wheel all work"

# The docs agree with each other (commands, sections, links) and the Chinese texts keep the
# glossary's words and their own script (tests/docs/check_docs.py; its self-tests first).
.PHONY: test-docs
# The C++ and Python laid out as .clang-format and pyproject.toml say (scripts/check-format --fix
# lays them out), and the Python free of pyflakes' faults.
.PHONY: test-format
test-format: deps
	@scripts/check-format

test-docs: deps
	@tests/docs/check_docs_test.py
	@tests/docs/check_docs.py .

.PHONY: test-reproducible test-reproducible-quick
# The release files built twice from this tree in two new folders and compared byte for byte.
test-reproducible: deps deps-win32
	@tests/release/reproducible.sh .

# The same with one new build, compared with the files `make package package-win32` made here.
test-reproducible-quick: package package-win32
	@tests/release/reproducible.sh --quick .

# The fleet playbook and the compare service from the package, against hosts made of network
# namespaces with their own sshd (namespaces and mounts need root: sudo where not root); then
# the playbook against hosts that lie (local stand-ins and three SSH hosts: root again).
.PHONY: test-fleet
test-fleet: build-tests
	@if [[ $$(id -u) -eq 0 ]]; then tests/fleet/fleet_test.py build/linux; \
	else sudo tests/fleet/fleet_test.py build/linux; fi
	@tests/fleet/controller_rules_test.py build/linux/authcode-cli
	@if [[ $$(id -u) -eq 0 ]]; then tests/fleet/hostile_hosts_test.py build/linux/authcode-cli; \
	else sudo tests/fleet/hostile_hosts_test.py build/linux/authcode-cli; fi
