#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sets up a fresh Debian 12 machine for running the intro (scripts/packages/base.txt only),
# builds demo-desktop and runs it from data/.
# Classic SDL 1.2 never scales its 320 x 240 full screen: on a bigger monitor the picture
# is small in the middle, or the mode can't be set at all. When sdl12-compat is installed
# (base.txt brings it), the intro runs on it instead, and it scales the picture up to the
# whole display, nearest-neighbour so the pixels stay crisp (a SDL12COMPAT_SCALE_METHOD of
# the user's own wins). DEMO_CLASSIC_SDL=1 keeps classic SDL (0 or unset: sdl12-compat).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

# Without a display sdl12-compat's SDL 2 falls back to an off-screen driver, and the intro
# would run unseen until killed. A video driver named on purpose is left to SDL.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  cat >&2 <<'MESSAGE'
run.sh: no display to show the intro on: neither DISPLAY (X11) nor WAYLAND_DISPLAY is set.
Start it from a desktop session. On a Linux text console with a frame buffer (/dev/fb0),
classic SDL's frame-buffer driver can show it:
    SDL_VIDEODRIVER=fbcon DEMO_CLASSIC_SDL=1 scripts/run.sh
MESSAGE
  exit 1
fi

"$root/scripts/install-deps.sh" base
# Only the program: a tree the tests were built in keeps them, a new one goes without
# (they need scripts/test.sh's packages).
tests=OFF
grep -qsx 'DEMO_TESTS:BOOL=ON' "$build/CMakeCache.txt" && tests=ON
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_TESTS=$tests >/dev/null
cmake --build "$build" --target demo-desktop -j"$(nproc)"
source "$root/ports/linux/sdl12-compat.sh"
if [ "${DEMO_CLASSIC_SDL:-0}" = 0 ] && compat=$(sdl12_compat_dir); then
  export LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
fi
cd "$root/data"
exec "$build/demo-desktop"
