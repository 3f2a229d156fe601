#!/usr/bin/env bash
# Measures both programs and prints the figures as Markdown tables: instructions per frame
# by step (callgrind), the mandatory library calls alone, an event storm, wall clock and CPU
# time, start-up, peak memory and the paced build's CPU share; then demo-handheld built
# statically in the console's configuration beside the one on Debian's shared libraries, and
# the ARM program's instructions to its first flips under qemu-arm.
# Not part of the tests.
#   scripts/benchmark.sh            build in build/ and measure (takes a few minutes, and a few
#                                   more the first time, for the static build's libraries)
#   scripts/benchmark.sh --quick    fewer frames, to try it out
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
"$root/scripts/cross/build-native-static.sh" "$root/build" >"$root/build/native-static-build.log" 2>&1 ||
  { tail -n 40 "$root/build/native-static-build.log" >&2; echo "the static build failed" >&2; exit 1; }
"$root/scripts/cross/build-arm.sh" "$root/build" >"$root/build/arm-build.log" 2>&1 ||
  { tail -n 40 "$root/build/arm-build.log" >&2; echo "the ARM build failed" >&2; exit 1; }
exec python3 "$root/scripts/benchmark.py" "$root/build" "$@"
