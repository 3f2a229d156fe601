#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sets up a fresh Debian 12 machine (every list in scripts/packages/), builds everything and
# runs the whole test suite, then what the sanitizers can find again under them, with the
# fuzz harnesses' replays and bounded fuzz runs (scripts/test-sanitizers.sh; DEMO_SANITIZE=0
# leaves that out).
# Extra arguments go to both ctest runs, for example:
#   -L unit       the GoogleTest programs (unit and program tests)
#   -LE cross     all but the slow cross targets (labels: unit, system, cross, fuzz)
#   -E cross      the same by test name
#   -R Landscape  the tests whose names match
# A filter that matches no test fails the run. One that matches only tests of the plain
# build (the whole-system ones) leaves the sanitizer run out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=${DEMO_SANITIZE:-1}
first_lists=(base tests)
[ "$sanitize" = 0 ] || first_lists+=(sanitize)
# What the builds need first; the rest (cross compilers, emulators, Wine, a browser: most of
# a fresh machine's downloads and unpacking) installs while they compile. The builds use only
# what these lists bring, so they are the same either way. The sanitizer build compiles at
# the lowest priority, on what the install and then the tests leave idle (their waits on
# browsers, Wine, emulators and locks).
"$root/scripts/install-deps.sh" "${first_lists[@]}"
mkdir -p "$root/build"
"$root/scripts/install-deps.sh" >"$root/build/install-deps.log" 2>&1 &
installing=$!
if [ "$sanitize" != 0 ]; then
  nice -n 19 "$root/scripts/build-sanitize.sh" >"$root/build/sanitizer-build.log" 2>&1 &
  sanitizer_build=$!
fi
build_status=0 install_status=0
"$root/scripts/build.sh" || build_status=$?
wait $installing || install_status=$?
if [ $build_status != 0 ] || [ $install_status != 0 ]; then
  [ "$sanitize" = 0 ] || wait $sanitizer_build || true
  if [ $install_status != 0 ]; then
    tail -n 40 "$root/build/install-deps.log"
    echo "test.sh: installing the packages failed; whole log: build/install-deps.log" >&2
    exit 1
  fi
  exit $build_status
fi
cd "$root/build"
status=0
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@" || status=$?
if [ "$sanitize" != 0 ]; then
  if ! wait $sanitizer_build; then
    tail -n 40 "$root/build/sanitizer-build.log"
    echo "test.sh: the sanitizer build failed; whole log: build/sanitizer-build.log" >&2
    exit 1
  fi
fi
[ $status = 0 ] || exit $status
if [ "$sanitize" != 0 ]; then
  if (cd "$root/build-sanitize" && ctest -N "$@" | grep -qx 'Total Tests: 0'); then
    echo "test.sh: no test of the sanitizer build matches $*; that run is left out"
  else
    "$root/scripts/test-sanitizers.sh" "$@"
  fi
fi
