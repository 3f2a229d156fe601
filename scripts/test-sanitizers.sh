#!/usr/bin/env bash
# The unit and program tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and each fuzz harness for a short while (label "fuzz"), in build-sanitize/. Extra
# arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-sanitize.sh"
cd "$root/build-sanitize"
# The whole-system scripts check packaging and other machines, not memory: they stay with
# the plain build; so does the memcheck run, since valgrind cannot run a program built with
# AddressSanitizer.
ctest --output-on-failure -j"$(nproc)" -LE 'system|cross' -E 'Memcheck' "$@"
