#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds what the benchmark measures in build/ and runs it (bench/benchmark.py, which says
# what each table holds): demo-handheld and demo-desktop by callgrind, the wall clock,
# start-up, memory and the paced build's CPU share; demo-handheld built statically in the
# console's configuration beside the one on Debian's shared libraries; the console's program
# and the ARMv5TE build counted under qemu-arm, and demo.gpe on the emulated board of
# ports/console/system; last, demo-web in headless Chromium beside demo-desktop.
# Not part of the tests; each run's figures go into a dated record in bench/.
#   bench/benchmark.sh             build in build/ and measure (takes a few minutes, and a few
#                                  more the first time, for the cross builds' libraries)
#   bench/benchmark.sh --quick     fewer frames, to try it out
#   bench/benchmark.sh --arm-only  only the two ARM programs under qemu-arm and demo.gpe on
#                                  the emulated board (a few minutes once they are built)
#   bench/benchmark.sh --web-only  only the web page beside demo-desktop
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/system/lib/cross.sh"  # build_port, run_or_fail
"$root/scripts/install-deps.sh"
if [[ " $* " != *" --arm-only "* ]]; then
  "$root/scripts/build.sh" >/dev/null
fi
mkdir -p "$root/build"
case " $* " in
  *" --web-only "*) ;;  # the web section builds its page itself
  *)
    # Logged in build/build-PORT.log, apart from the cross tests' logs.
    ports=(armv5te console)
    [[ " $* " == *" --arm-only "* ]] || ports=(native-static "${ports[@]}")
    for port in "${ports[@]}"; do
      build_port "$port" "$root/build" "$root/build/build-$port.log"
    done
    # The emulated board for the console's program (its kernel is built once per build tree).
    run_or_fail "$root/build/build-console-system.log" "building the console's board" \
      "$root/ports/console/system/build.sh" "$root/build"
    ;;
esac
exec python3 "$root/bench/benchmark.py" "$root/build" "$@"
