#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-handheld for ARM Linux: Debian's cross compiler, SDL and libmikmod linked statically,
# run under qemu-arm with SDL's dummy video. It must draw the same frames as the native
# handheld build and at the end hand over to the console's menu program, which a private
# mount namespace replaces with our stand-in (qemu passes execve to the host kernel).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"

"$repo_root/ports/armv5te/build.sh" "$build" >"$build/cross-arm-build.log" 2>&1 ||
  { tail -n 40 "$build/cross-arm-build.log"; fail "the ARM build failed"; }
arm=$build/cross/armv5te/demo
native=$build/demo-handheld
[ -x "$native" ] || fail "no native demo-handheld in $build"

# One executable for the ARM target, needing no library on it.
readelf -h "$arm/demo-handheld" | grep -q 'Machine:.*ARM' || fail "demo-handheld is not an ARM program"
readelf -l "$arm/demo-handheld" | grep -q 'INTERP' && fail "demo-handheld is not statically linked"

work=$(console_work_folder "$build")
cleanup_steps+=("rm -rf '$work'")
mkdir -p "$work/native" "$work/arm"

frames=1,2,3,4,5,60,299,300
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEMO_PROBE_DUMP_FRAMES=$frames DEMO_PROBE_QUIT_AFTER=300
export DEMO_MENU_RECORD=$work/menu-record

DEMO_PROBE_DIR=$work/native LD_PRELOAD=$build/tests/demo_probe.so \
  in_console_namespace "$work" "$native" || fail "the native handheld build failed"
grep -q . "$DEMO_MENU_RECORD" || fail "the native build did not start the menu"
rm "$DEMO_MENU_RECORD"

DEMO_PROBE_DIR=$work/arm DEMO_PROBE_REPORT=$work/arm-report DEMO_PROBE_REPORT_EVERY=300 \
  in_console_namespace "$work" qemu-arm "$arm/demo-handheld-probed" || fail "the ARM build failed under qemu-arm"
# The linked-in probe reports the first flip and every 300th, as the benchmark needs of it.
[ "$(cut -d' ' -f1 "$work/arm-report" 2>/dev/null)" = $'flip=1\nflip=300' ] ||
  fail "the linked-in probe's report: $(cat "$work/arm-report" 2>/dev/null || echo '(none)')"

expect_menu_started "the ARM build"
compare_frames "$work/native" "$work/arm" "$frames" "the ARM build"
# The program must leave the data folder as it found it.
[ "$(cd "$work" && ls gfx.dat hm.dat 2>/dev/null | wc -l)" = 2 ] || fail "data files gone"
echo "ARM build: same $(echo "$frames" | tr , ' ' | wc -w) frames as the native build, menu started as expected"
