#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Fuzzes open-endedly, by hand: every harness of tests/fuzz for SECONDS each (default 600),
# one after the other, from a new random seed each time. (Under ctest, and so in CI, each
# harness runs a bounded number of inputs from a fixed seed instead: tests/fuzz/CMakeLists.txt.)
#   scripts/fuzz.sh [SECONDS]
# What the harnesses learn is kept in build-sanitize/fuzz-corpus/ for the next run; an input
# that crashes or hangs lands in build-sanitize/fuzz-artifacts/, and the script then fails.
# Turn it into a fixture under tests/fuzz/regressions/ and mend the loading path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
"$root/scripts/build-sanitize.sh" >/dev/null
cd "$root/build-sanitize"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for harness in tests/fuzz/fuzz_*; do
  name=$(basename "$harness")
  kind=${name#fuzz_}
  kind=${kind%_*}
  seeds=("$root/tests/fuzz/corpus/$kind")
  [ -d "$root/tests/fuzz/regressions/$kind" ] && seeds+=("$root/tests/fuzz/regressions/$kind")
  mkdir -p "fuzz-corpus/$name" fuzz-artifacts
  echo "== $name for $seconds s"
  if ! "$harness" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="fuzz-artifacts/$name-" "fuzz-corpus/$name" "${seeds[@]}" >"fuzz-artifacts/$name.log" 2>&1; then
    status=1
    grep -E 'ERROR|SUMMARY|Test unit written' "fuzz-artifacts/$name.log" || true
  fi
  grep -E '^Done|stat::number_of_executed_units|stat::peak_rss_mb' "fuzz-artifacts/$name.log" || true
done
exit $status
