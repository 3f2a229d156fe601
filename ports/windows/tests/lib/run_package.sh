#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The unpacked Windows package (tests/system/cross_packages.sh runs this: DEMO_FOLDER BUILD):
# under Wine it shows the intro and quits on Escape with status 0.
set -euo pipefail
demo=$1 build=$(cd "$2" && pwd)
source "$(dirname "$0")/../../../../tests/system/lib/cross.sh"
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
start_xvfb 1024x768x16
use_wine "$build/cross/wine/packages-test"
(cd "$demo" && exec wine demo-desktop.exe) >"$work/wine.log" 2>&1 &
program=$!
cleanup_steps+=("kill -KILL $program 2>/dev/null")
wait_for_window SDL_app >/dev/null || fail "no window from the Windows package"
# Something drawn: most of the 320 x 240 picture in the middle of the screen is not black.
drawn=no
for ((i = 0; i < 60; i++)); do
  sleep 1
  xwd -root -silent >"$work/shot.xwd"
  if [ "$(python3 "$lib_dir/images.py" drawn "$work/shot.xwd")" -ge 50 ]; then drawn=yes; break; fi
done
[ $drawn = yes ] || fail "the Windows package drew nothing"
xdotool mousemove 512 384 key Escape
status=0
wait_for_exit $program 60 || status=$?
[ $status -eq 0 ] || fail "the Windows package ended with status $status after Escape"
