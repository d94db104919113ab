#!/usr/bin/env bash
# `make run` on a fresh machine installs the packages of `install-deps run` and what they depend
# on. None of the packages only the tests need may be among them. Read from apt's package lists
# and from make's plan; nothing is installed or removed.
# Usage: install_lists_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
deps=$source_dir/scripts/install-deps
fail() { echo "FAIL: $*" >&2; exit 1; }

installs=$(make -C "$source_dir" --no-print-directory --dry-run --always-make run | grep install-deps) ||
  fail "make run installs nothing through scripts/install-deps"
[[ $installs == "scripts/install-deps run" ]] ||
  fail "make run installs more than the packages for running: $(echo $installs)"

run=$("$deps" --list run | sort -u)
test_only=$({ "$deps" --list linux; "$deps" --list win32; } | sort -u | comm -23 - <(echo "$run"))
# What apt installs for them (alternatives included, so this can only say too much).
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
            --no-replaces --no-enhances $run | grep -v '^ ' | sort -u) ||
  fail "apt-cache cannot read the package lists: run apt-get update"
grep -qx qt6-base-dev <<<"$closure" && grep -qx libc6 <<<"$closure" ||
  fail "apt's package lists lack the Qt or C library packages: run apt-get update"

pulled=$(comm -12 <(echo "$closure") <(echo "$test_only"))
[[ -z $pulled ]] || fail "make run would install test-only packages: $(echo $pulled)"
echo "install lists: make run installs $(wc -l <<<"$closure") packages at most, none of the" \
     "$(wc -l <<<"$test_only") test-only ones"
