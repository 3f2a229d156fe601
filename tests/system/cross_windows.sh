#!/usr/bin/env bash
# demo-desktop for Windows, cross-built with MinGW-w64: a GUI program with our icon that
# runs under Wine on a private X server, draws the intro full screen, quits on Escape with
# status 0, and shows a message box when "gfx.dat" is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/cross.sh"

"$repo_root/scripts/cross/build-windows.sh" "$build" >"$build/cross-windows-build.log" 2>&1 ||
  { tail -n 40 "$build/cross-windows-build.log"; fail "the Windows build failed"; }
exe=$build/cross/windows/demo/demo-desktop.exe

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

# A 16-bit screen without a 320 x 240 mode: Wine sets its nearest mode and SDL centres the
# 320 x 240 picture in it, on a surface with 2048-byte rows.
start_xvfb 1024x768x16
use_wine "$build/cross/wine/windows-test"

mkdir "$work/run"
cp "$exe" "$work/run/"
make_fixtures "$work/run"
(cd "$work/run" && exec wine demo-desktop.exe) >"$work/wine.log" 2>&1 &
program=$!
cleanup_steps+=("kill -KILL $program 2>/dev/null")
wait_for_window SDL_app >/dev/null || fail "no window appeared; $(tail -n 5 "$work/wine.log")"

# The first snowflakes reach the lower half of the picture after some 300 frames; a slow
# machine gets more time.
verdict="no screenshot taken"
started=$SECONDS
while ((SECONDS - started < 150)); do
  sleep 2
  xwd -root -silent >"$work/shot.xwd"
  verdict=$(python3 "$lib_dir/check_picture.py" "$work/shot.xwd") && break
done
echo "picture checked after $((SECONDS - started)) s"
[ -z "$verdict" ] || {
  python3 "$lib_dir/xwd.py" "$work/shot.xwd" png "$build/cross-windows-shot.png"
  fail "the picture under Wine is wrong (screenshot: $build/cross-windows-shot.png):
$verdict"
}

xdotool mousemove 512 384 key Escape
status=0
wait_for_exit $program 60 || status=$?
[ $status -eq 0 ] || fail "demo-desktop.exe ended with status $status after Escape"

# Without gfx.dat: the message box (captioned "demo"), then a non-zero exit once it is closed.
mkdir "$work/bad"
cp "$exe" "$work/bad/"
make_fixtures "$work/bad"
rm "$work/bad/gfx.dat"
(cd "$work/bad" && exec wine demo-desktop.exe) >"$work/wine-bad.log" 2>&1 &
program=$!
cleanup_steps+=("kill -KILL $program 2>/dev/null")
box=$(wait_for_window demo) || fail "no message box for the missing gfx.dat"
# Return presses the box's only button; pressed again should the first one come too early.
for ((i = 0; i < 30; i++)); do
  xdotool windowfocus "$box" 2>/dev/null || true
  xdotool key Return
  sleep 1
  kill -0 $program 2>/dev/null || break
done
status=0
wait_for_exit $program 60 || status=$?
[ $status -ne 0 ] || fail "demo-desktop.exe ended with status 0 without gfx.dat"
grep -q 'gfx.dat' "$work/bad/stderr.txt" || fail "stderr.txt does not name gfx.dat"
echo "Windows build: GUI subsystem, icon, picture, Escape and the message box all right"
