#!/usr/bin/env bash
# Measures both programs and prints the figures as Markdown tables: instructions per frame
# by step (callgrind), the mandatory library calls alone, an event storm, wall clock and CPU
# time, start-up, peak memory and the paced build's CPU share. Not part of the tests.
#   scripts/benchmark.sh            build in build/ and measure (takes a few minutes)
#   scripts/benchmark.sh --quick    fewer frames, to try it out
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
exec python3 "$root/scripts/benchmark.py" "$root/build" "$@"
