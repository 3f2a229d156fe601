#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-desktop for Windows, cross-built with MinGW-w64: a GUI program with our icon that
# runs under Wine on a private X server, fills the screen with the intro scaled up in crisp
# blocks and quits on the Escape key with status 0; and the proof of every port (prove_port):
# the native demo-desktop's frames, the quit controls, and for a missing data file its
# message, in a message box, and status 1.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"

build_port windows
demo=$build/cross/windows/demo
exe=$demo/demo-desktop.exe

# A program of the windowed subsystem (no console window), needing no DLL of ours.
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "demo-desktop.exe is not a Windows GUI program"
if grep -i 'DLL Name:' <<<"$headers" | grep -qiE 'sdl|mikmod|mixer|libstdc|libgcc|winpthread'; then
  fail "demo-desktop.exe needs DLLs besides the system's: $(grep 'DLL Name' <<<"$headers" | tr -s ' \t' ' ')"
fi

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

# The application icon: resource SDL_app (SDL 1.2 sets the window's icon from it), 32 x 32, 24-bit.
wrestool -l "$exe" | grep -q "type=group_icon" || fail "demo-desktop.exe has no icon"
wrestool -x --type=14 --name=SDL_APP "$exe" >"$work/icon.ico" 2>/dev/null
[ -s "$work/icon.ico" ] || fail "the icon resource is not named SDL_app"
icotool -l "$work/icon.ico" | grep -q -- '--width=32 --height=32 --bit-depth=24' ||
  fail "the icon is not 32 x 32 at 24 bits: $(icotool -l "$work/icon.ico")"

# Full screen keeps the screen's mode and fills it: the probed build holds frame $hold on
# screen, and a screenshot must show exactly that frame, each pixel a SCALE x SCALE block,
# centred between black bars. The screens are 24-bit, as Windows desktops are today (the
# program's surface is 5-6-5 there); each run has its own X server, so Wine's server is
# stopped after each.
hold=400
printf -v held_frame 'frame-%05d.raw' $hold
check_full_screen() {
  local screen=$1 scale=$2 run=$work/run-$1 started verdict="no screenshot taken" shown=no status
  start_xvfb "$screen"
  use_wine "$build/cross/wine/windows-test"
  mkdir -p "$run/frames"
  cp "$demo/demo-desktop-probed.exe" "$run/"
  make_fixtures "$run"
  (cd "$run" && DEMO_PROBE_DIR=frames DEMO_PROBE_DUMP_FRAMES=$hold DEMO_PROBE_HOLD_AFTER=$hold \
     exec wine demo-desktop-probed.exe) >"$run/wine.log" 2>&1 &
  program=$!
  cleanup_steps+=("kill -KILL $program 2>/dev/null")
  wait_for_window SDL_app >/dev/null || fail "no window appeared on $screen; $(tail -n 5 "$run/wine.log")"
  local frame=$run/frames/$held_frame
  started=$SECONDS
  while [ ! -s "$frame" ] && ((SECONDS - started < 150)); do sleep 0.5; done
  [ -s "$frame" ] || fail "no frame $hold within 150 s on $screen"
  # Wine shows a drawing at its next look at the message queue: a few tries.
  for ((i = 0; i < 10; i++)); do
    sleep 1
    xwd -root -silent >"$run/shot.xwd"
    verdict=$(python3 "$lib_dir/check_scaled_picture.py" "$run/shot.xwd" "$frame" "$scale" 2>&1) && { shown=yes; break; }
  done
  [ $shown = yes ] || {
    python3 "$lib_dir/images.py" png "$run/shot.xwd" "$build/cross-windows-shot-$screen.png"
    fail "the picture on a $screen screen is not frame $hold in $scale x $scale blocks (screenshot: $build/cross-windows-shot-$screen.png):
$verdict"
  }
  echo "$screen: frame $hold in $scale x $scale blocks between black bars"
  xdotool mousemove 10 10 key Escape
  status=0
  wait_for_exit $program 60 || status=$?
  [ $status -eq 0 ] || fail "demo-desktop-probed.exe ended with status $status after Escape on $screen"
  wineserver -k 2>/dev/null || true
}
check_full_screen 1280x1024x24 4
check_full_screen 1024x768x24 3

# run_windows PROGRAM: PROGRAM.exe under Wine from the run's folder, to its end. A message box
# (captioned "demo") is noted and closed with Return, pressed again should the first come too
# early; then what the program wrote to stderr.txt (a GUI program has no console).
run_windows() {
  cp "$demo/$1.exe" .
  wine "$1.exe" &
  local program=$! box noted=no started=$SECONDS status=0
  cleanup_steps+=("kill -KILL $program 2>/dev/null")
  while kill -0 $program 2>/dev/null; do
    ((SECONDS - started < 180)) || fail "$1.exe did not end within 180 s"
    box=$(xdotool search --name '^demo$' 2>/dev/null | head -n 1 || true)
    if [ -n "$box" ]; then
      [ $noted = yes ] || echo "(a message box)"
      noted=yes
      xdotool windowfocus "$box" 2>/dev/null || true
      xdotool key Return 2>/dev/null || true
    fi
    sleep 0.5
  done
  wait $program || status=$?
  cat stderr.txt 2>/dev/null || true
  return $status
}
prove_port desktop "the Windows build" "$work/proof" run_windows
for file in gfx.dat hm.dat; do
  grep -qx '(a message box)' "$work/proof/without-$file/output.log" || fail "no message box without $file"
done
echo "Windows build: GUI subsystem, icon, picture, Escape and the message box all right"
