#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo.gpe exactly as packaged, with the real data files, on a whole emulated system that
# stands in for the console: qemu's versatilepb board (an ARM926 core) with a Linux kernel
# from Debian's source, a frame buffer (/dev/fb0, DRM's emulation over the PL111), OSS sound
# (/dev/dsp over the AACI), no virtual terminal, our init and menu stand-in in an initramfs
# (ports/console/system/). The console port's proof is cross_console.sh (prove_port, under
# qemu-arm); this test adds what only a whole system shows, without prove_port: demo.gpe has
# no probe to dump frames or press keys, and its data files are packed into the initramfs.
# Read back on the host:
#   - the picture: qemu's screen at whole frames (a debugger stop at the top of the
#     program's frame loop, once a frame's flip has returned), as 5-6-5 words, equals the
#     native build's frames byte for byte, at the console's 320 x 240, and at the board's
#     default mode, where the picture sits top left on black;
#   - the sound: the board's output, recorded by qemu, equals sample for sample what the
#     same console build mixes (its probed twin under qemu-arm, libmikmod's no-sound
#     driver writing out what it mixes);
#   - the controls: a stand-in /dev/GPIO fed through the board's second serial port; other
#     controls leave it running, START, and in a second run X, end it and start the menu;
#   - the kernel logs no undefined instruction, unknown system call or fault (user_debug);
#   - without /dev/dsp, or with it held by another program, it runs on silently; without
#     /dev/fb0 it names the display in its message and hands over to the menu.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"
board=$repo_root/tests/system/lib/console_board.py

# The board first: on a fresh build tree the other console tests build the console's
# libraries meanwhile, which this test would otherwise wait for.
run_or_fail "$build/cross-console-system-build.log" "building the board" "$repo_root/ports/console/system/build.sh" "$build"
build_port console "$build" "$build/cross-console-system-console.log"
console=$build/cross/console/demo
native=$build/demo-handheld
[ -x "$native" ] || fail "no native demo-handheld in $build"

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

# The package's folder, as scripts/package.sh makes it.
package=$work/package
mkdir -p "$package"
arm-linux-gnueabi-strip -g -o "$package/demo.gpe" "$console/demo-handheld"
cp "$repo_root/data"/{gfx,hm,music}.dat "$package/"
run_or_fail "$build/cross-console-system-initramfs.log" "building the board's initramfs" \
  "$repo_root/ports/console/system/build.sh" "$build" "$package" "$work/initramfs"
system=$build/cross/console-system

# The native build's frames and the console build's mix, with the same data files, each in
# a private mount namespace where the menu stand-in takes the hand-over.
frames=1,2,3,60,299,300
make_console_folder "$work/host" "$build"
cp "$package"/*.dat "$work/host/"
mkdir "$work/native"
export DEMO_MENU_RECORD=$work/host-menu
DEMO_PROBE_DIR=$work/native DEMO_PROBE_DUMP_FRAMES=$frames DEMO_PROBE_QUIT_AFTER=300 \
  DEMO_PROBE_MIKMOD_DRIVER=nosound SDL_VIDEODRIVER=dummy LD_PRELOAD=$build/tests/demo_probe.so \
  in_console_namespace "$work/host" "$native" || fail "the native handheld build failed"
# 300 updates of 4096 samples: 27.9 s of music.
DEMO_PROBE_MIX_SAMPLES=4096 DEMO_PROBE_MIX_FILE=$work/mix.raw DEMO_PROBE_QUIT_AFTER=300 SDL_VIDEODRIVER=dummy \
  in_console_namespace "$work/host" qemu-arm -cpu ti925t "$console/demo-handheld-probed" ||
  fail "the console build's mix under qemu-arm failed"

# boot NAME ARGUMENTS...: one run of the board in $work/NAME; its kernel log must be clean.
boot() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  python3 "$board" run "$system" "$work/initramfs" "$work/$name" "$@" ||
    fail "the board's $name run failed; its console:
$(tail -n 30 "$work/$name/console.log" 2>/dev/null)"
  python3 "$board" log "$work/$name" || fail "the kernel complained in the $name run"
}
other_controls=0,1,2,3,4,5,6,7,9,10,11,12,13,15,22,23,27
# same_frame FRAME NAME WHAT: the board's screen at FRAME in the NAME run is the native one.
same_frame() {
  local file
  file=$(printf 'frame-%05d.raw' "$1")
  cmp -s "$work/native/$file" "$work/$2/$file" || fail "frame $1 of $3 differs from the native build's"
}

# The picture at the console's 320 x 240, the controls, START.
boot picture --frames "$frames" --program "$package/demo.gpe" --controls "$other_controls" --quit 8
compare_frames "$work/native" "$work/picture" "$frames" "demo.gpe on the board"
DEMO_MENU_RECORD=$work/picture/menu-record expect_menu_started "demo.gpe on the board after START"

# The sound, recorded in a run without debugger stops; the controls again, X.
boot sound --sound "$work/sound/sound.wav" --hear 15 --controls "$other_controls" --quit 14
python3 "$board" sound "$work/sound/sound.wav" "$work/mix.raw" --at-least 10 ||
  fail "the board's sound is not what the console build mixes"
DEMO_MENU_RECORD=$work/sound/menu-record expect_menu_started "demo.gpe on the board after X"

# The board's own display mode: SDL's mode call succeeds, the picture sits top left.
boot board-mode --video board --frames 60 --program "$package/demo.gpe" --quit 8
same_frame 60 board-mode "demo.gpe in the board's display mode"

# What the console's menu may leave missing.
for missing in nodsp busydsp; do
  boot "$missing" --option "$missing" --frames 60 --program "$package/demo.gpe" --sound "$work/$missing/sound.wav" \
    --run 3 --quit 8
  same_frame 60 "$missing" "demo.gpe with $missing"
  python3 "$board" silent "$work/$missing/sound.wav" ||
    fail "demo.gpe made sound with $missing"
  DEMO_MENU_RECORD=$work/$missing/menu-record expect_menu_started "demo.gpe with $missing"
done
boot nofb --option nofb --wait-end 120
grep -q "^demo: cannot use the 320 x 240 16-bit full-screen display: " "$work/nofb/console.log" ||
  fail "without /dev/fb0, demo.gpe did not name the display: $(grep demo: "$work/nofb/console.log")"
DEMO_MENU_RECORD=$work/nofb/menu-record expect_menu_started "demo.gpe without /dev/fb0"

echo "console system: demo.gpe on an emulated ARM board: the native build's frames on its screen at"
echo "  320 x 240 and top left in its own mode, the mix on its sound output, START and X, a clean kernel"
echo "  log; silent without /dev/dsp or with it busy; without /dev/fb0, its message and the menu"
