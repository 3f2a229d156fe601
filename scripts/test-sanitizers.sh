#!/usr/bin/env bash
# The unit and program tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (label "unit"), and each fuzz harness for a short while (label "fuzz"), in
# build-sanitize/. The whole-system tests are not part of that build. Extra arguments go
# to ctest as they are (a filter that matches no test there fails).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-sanitize.sh"
cd "$root/build-sanitize"
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
