#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Measures demo-handheld and demo-desktop and prints the figures as Markdown tables: instructions per frame
# by step (callgrind), the mandatory library calls alone, an event storm, wall clock and CPU
# time, start-up, peak memory and the paced build's CPU share; then demo-handheld built
# statically in the console's configuration beside the one on Debian's shared libraries; and
# the console's program and the ARMv5TE build counted under qemu-arm (instructions to the
# first flip, the steady frame by context, the music update at the console's output rate),
# and demo.gpe on the emulated board of ports/console/system (the whole system's frame and
# the instructions from power-on to the first frame);
# last, demo-web in headless Chromium beside demo-desktop (ports/web/benchmark.py).
# Not part of the tests; each run's figures go into a dated record in bench/.
#   scripts/benchmark.sh             build in build/ and measure (takes a few minutes, and a few
#                                    more the first time, for the cross builds' libraries)
#   scripts/benchmark.sh --quick     fewer frames, to try it out
#   scripts/benchmark.sh --arm-only  only the two ARM programs under qemu-arm and demo.gpe on
#                                    the emulated board (a few minutes once they are built)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cross_build() {  # cross_build PORT WHAT: a port's build into build/, its log beside it
  "$root/ports/$1/build.sh" "$root/build" >"$root/build/build-$1.log" 2>&1 ||
    { tail -n 40 "$root/build/build-$1.log" >&2; echo "the $2 build failed" >&2; exit 1; }
}
"$root/scripts/install-deps.sh"
if [[ " $* " != *" --arm-only "* ]]; then
  "$root/scripts/build.sh" >/dev/null
  cross_build native-static static
fi
mkdir -p "$root/build"
cross_build armv5te ARM
cross_build console console
# The emulated board for the console's program (its kernel is built once per build tree).
"$root/ports/console/system/build.sh" "$root/build" >"$root/build/build-console-system.log" 2>&1 ||
  { tail -n 40 "$root/build/build-console-system.log" >&2; echo "building the console's board failed" >&2; exit 1; }
exec python3 "$root/scripts/benchmark.py" "$root/build" "$@"
