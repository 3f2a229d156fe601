#!/usr/bin/env bash
# demo-handheld for ARM Linux: Debian's cross compiler, SDL and libmikmod linked statically,
# run under qemu-arm with SDL's dummy video. It must draw the same frames as the native
# handheld build and at the end hand over to the console's menu program, which a private
# mount namespace replaces with our stand-in (qemu passes execve to the host kernel).
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/cross.sh"

"$repo_root/scripts/cross/build-arm.sh" "$build" >"$build/cross-arm-build.log" 2>&1 ||
  { tail -n 40 "$build/cross-arm-build.log"; fail "the ARM build failed"; }
arm=$build/cross/arm/demo
native=$build/demo-handheld
[ -x "$native" ] || fail "no native demo-handheld in $build"

# One executable for the ARM target, needing no library on it.
readelf -h "$arm/demo-handheld" | grep -q 'Machine:.*ARM' || fail "demo-handheld is not an ARM program"
readelf -l "$arm/demo-handheld" | grep -q 'INTERP' && fail "demo-handheld is not statically linked"

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
make_fixtures "$work"
mkdir -p "$work/native" "$work/arm" "$work/upper/gp2x" "$work/overlay-work"
cp "$build/tests/menu_standin" "$work/upper/gp2x/gp2xmenu"

frames=1,2,3,4,5,60,299,300
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEMO_PROBE_DUMP_FRAMES=$frames DEMO_PROBE_QUIT_AFTER=300
export DEMO_MENU_RECORD=$work/menu-record

# in_console_namespace COMMAND...: runs COMMAND from the data folder while the console's
# menu path holds our stand-in.
in_console_namespace() {
  unshare -m /bin/sh -c 'mount -t overlay overlay -o "lowerdir=/usr,upperdir=$0/upper,workdir=$0/overlay-work" /usr &&
                         cd "$0" && exec "$@"' "$work" "$@"
}

DEMO_PROBE_DIR=$work/native LD_PRELOAD=$build/tests/demo_probe.so \
  in_console_namespace "$native" || fail "the native handheld build failed"
grep -q . "$DEMO_MENU_RECORD" || fail "the native build did not start the menu"
rm "$DEMO_MENU_RECORD"

DEMO_PROBE_DIR=$work/arm DEMO_PROBE_REPORT=$work/arm-report DEMO_PROBE_REPORT_EVERY=300 \
  in_console_namespace qemu-arm "$arm/demo-handheld-probed" || fail "the ARM build failed under qemu-arm"
# The linked-in probe reports the first flip and every 300th, as the benchmark needs of it.
[ "$(cut -d' ' -f1 "$work/arm-report" 2>/dev/null)" = $'flip=1\nflip=300' ] ||
  fail "the linked-in probe's report: $(cat "$work/arm-report" 2>/dev/null || echo '(none)')"

expected=$'cwd=/usr/gp2x\nargc=1\nargv[0]=/usr/gp2x/gp2xmenu'
[ "$(cat "$DEMO_MENU_RECORD" 2>/dev/null)" = "$expected" ] ||
  fail "the ARM build did not hand over to /usr/gp2x/gp2xmenu as the console expects:
$(cat "$DEMO_MENU_RECORD" 2>/dev/null || echo '(the menu never ran)')"

for frame in ${frames//,/ }; do
  name=$(printf 'frame-%05d.raw' "$frame")
  [ -s "$work/native/$name" ] || fail "the native build dumped no frame $frame"
  [ -s "$work/arm/$name" ] || fail "the ARM build dumped no frame $frame"
  cmp -s "$work/native/$name" "$work/arm/$name" || fail "frame $frame differs between the ARM and the native build"
done
# The frames compared are real pictures of a moving intro, not blank ones.
cmp -s "$work/arm/frame-00001.raw" "$work/arm/frame-00300.raw" && fail "frames 1 and 300 are the same"
[ "$(tr -d '\0' <"$work/arm/frame-00300.raw" | wc -c)" -gt 0 ] || fail "frame 300 is black"
# The program must leave the data folder as it found it.
[ "$(cd "$work" && ls gfx.dat hm.dat 2>/dev/null | wc -l)" = 2 ] || fail "data files gone"
echo "ARM build: same $(echo "$frames" | tr , ' ' | wc -w) frames as the native build, menu started as expected"
