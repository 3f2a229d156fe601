#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-handheld for the console itself: an ARMv4T program on dietlibc with the old ARM
# system calls. Checked without running it (no instruction an ARMv4T core lacks, no system
# call but the old way into what a 2.4 kernel has, static with no TLS), then run under
# qemu-arm on an ARMv4T core (ti925t) with SDL's dummy video and given the proof of every port
# (prove_port): the native handheld build's frames, the quit controls and the message for a
# missing data file, each run ending in the hand-over to the console's menu (our stand-in, in
# a private mount namespace), with only system calls of a 2.4 kernel; and its controls, read
# from a stand-in for the console's controls device.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"
source "$here/lib/console_gpio.sh"
check=$here/lib/arm_console_check.py
syscalls=$repo_root/ports/console/linux-2.4-arm-syscalls.txt

build_port console
console=$build/cross/console/demo

for program in demo-handheld demo-handheld-probed; do
  python3 "$check" elf "$console/$program" || fail "$program is not a static old-ABI ARM executable"
  python3 "$check" isa "$console/$program" || fail "$program has instructions or system calls the console lacks"
done

work=$(console_work_folder "$build")
cleanup_steps+=("rm -rf '$work'")

# run_console PROGRAM: on an ARMv4T core in the console's namespace, its system calls logged.
run_console() {
  SDL_VIDEODRIVER=dummy in_console_namespace "$PWD" qemu-arm -cpu ti925t -strace -D strace.log "$console/$1"
}
prove_port handheld "the console build" "$work/proof" run_console
for run in frames button-8 button-14 without-gfx.dat without-hm.dat; do
  python3 "$check" strace "$syscalls" "$work/proof/$run/strace.log" ||
    fail "the console build made system calls a 2.4 kernel lacks (its $run run)"
done

# The controls, through a stand-in /dev/GPIO: every control but START and X (buttons 8 and
# 14: bits 8 and 14 of the device's word) held and released leaves the intro running; then
# START, or X, ends it and hands over to the menu.
export SDL_VIDEODRIVER=dummy DEMO_MENU_RECORD=$work/menu-record
other_controls=(0 1 2 3 4 5 6 7 9 10 11 12 13 15 22 23 27)
for quit_bit in 8 14; do
  rm -f "$DEMO_MENU_RECORD"
  console_gpio_prepare "$work"
  in_console_namespace "$work" bash -c 'source "$0" && console_gpio_mount "$1" && shift && exec "$@"' \
    "$here/lib/console_gpio.sh" "$work" qemu-arm -cpu ti925t "$console/demo-handheld" >"$work/controls.log" 2>&1 &
  program=$!
  cleanup_steps+=("kill -KILL $program 2>/dev/null")
  console_gpio_send "$work" "${other_controls[@]}" || fail "the console build never opened /dev/GPIO"
  console_gpio_send "$work"
  sleep 3
  kill -0 $program 2>/dev/null ||
    fail "controls other than START and X ended the intro: $(cat "$work/controls.log")"
  console_gpio_send "$work" "$quit_bit"
  wait_for_exit $program 30 || true
  expect_menu_started "the console build after control bit $quit_bit"
done
echo "console build: ARMv4T only, old system calls of a 2.4 kernel only; through /dev/GPIO, START and X"
echo "  end it and start the menu, other controls do not"
