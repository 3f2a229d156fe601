#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# In build-sanitize/, under AddressSanitizer and UndefinedBehaviorSanitizer: the module's
# code and loaders, each build's pictures and program runs (label "unit"; which tests, and
# why: tests/CMakeLists.txt), and each fuzz harness (label "fuzz"): its regressions and seed
# corpus replayed, then a bounded fuzz run from a fixed seed, the same inputs every time.
# The whole-system tests and the checks of the committed files are not part of that build.
# Extra arguments go to ctest as they are (a filter that matches no test there fails).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-sanitize.sh"
cd "$root/build-sanitize"
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
