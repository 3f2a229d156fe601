#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test suite, then
# the unit and program tests again under the sanitizers with a short fuzz run
# (scripts/test-sanitizers.sh; DEMO_SANITIZE=0 leaves that out).
# Extra arguments go to ctest (for example: -L unit, -E cross, -R Landscape).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
if [ "${DEMO_SANITIZE:-1}" != 0 ]; then
  "$root/scripts/test-sanitizers.sh" "$@"
fi
