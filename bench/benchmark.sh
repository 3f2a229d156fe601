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
# build NAME WHAT COMMAND...: COMMAND BUILD_DIR, its log in build/build-NAME.log, the log's
# tail if it fails.
build() {
  local log=$root/build/build-$1.log what=$2
  shift 2
  "$@" "$root/build" >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "$what failed" >&2; exit 1; }
}
"$root/scripts/install-deps.sh"
if [[ " $* " != *" --arm-only "* ]]; then
  "$root/scripts/build.sh" >/dev/null
fi
mkdir -p "$root/build"
case " $* " in
  *" --web-only "*) ;;  # the web section builds its page itself
  *)
    [[ " $* " == *" --arm-only "* ]] || build native-static "the static build" "$root/ports/native-static/build.sh"
    build armv5te "the ARM build" "$root/ports/armv5te/build.sh"
    build console "the console build" "$root/ports/console/build.sh"
    # The emulated board for the console's program (its kernel is built once per build tree).
    build console-system "building the console's board" "$root/ports/console/system/build.sh"
    ;;
esac
exec python3 "$root/bench/benchmark.py" "$root/build" "$@"
