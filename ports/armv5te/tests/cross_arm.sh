#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-handheld for ARM Linux: Debian's cross compiler, SDL and libmikmod linked statically,
# run under qemu-arm with SDL's dummy video and given the proof of every port (prove_port):
# the native handheld build's frames, its quit controls and its message for a missing data
# file, each run ending in the hand-over to the console's menu, which a private mount
# namespace replaces with our stand-in (qemu passes execve to the host kernel).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"

build_port armv5te
arm=$build/cross/armv5te/demo

# One executable for the ARM target, needing no library on it.
readelf -h "$arm/demo-handheld" | grep -q 'Machine:.*ARM' || fail "demo-handheld is not an ARM program"
readelf -l "$arm/demo-handheld" | grep -q 'INTERP' && fail "demo-handheld is not statically linked"

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

# run_arm PROGRAM: under qemu-arm, in the console's namespace; the linked-in probe reports the
# first flip and every 300th, as the benchmark needs of it.
run_arm() {
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEMO_PROBE_REPORT=report DEMO_PROBE_REPORT_EVERY=300 \
    in_console_namespace "$PWD" qemu-arm "$arm/$1"
}
prove_port handheld "the ARM build" "$work" run_arm
[ "$(cut -d' ' -f1 "$work/frames/report" 2>/dev/null)" = $'flip=1\nflip=300' ] ||
  fail "the linked-in probe's report: $(cat "$work/frames/report" 2>/dev/null || echo '(none)')"
