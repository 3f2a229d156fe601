#!/bin/sh
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Runs the intro with its data files; needs SDL 1.2 and SDL_mixer 1.2. On a desktop with
# sdl12-compat (Debian: apt-get install libsdl1.2-compat libsdl-mixer1.2), which scales the
# picture up to the whole screen, it runs on that, nearest-neighbour unless the user picked
# another method (also where sdl12-compat is the system's only SDL 1.2, as on some systems).
compat=/usr/lib/x86_64-linux-gnu/sdl12-compat
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -e "$compat/libSDL-1.2.so.0" ]; then
  LD_LIBRARY_PATH=$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  export LD_LIBRARY_PATH
fi
SDL12COMPAT_SCALE_METHOD=${SDL12COMPAT_SCALE_METHOD:-nearest}
export SDL12COMPAT_SCALE_METHOD
cd "$(dirname "$0")" && exec ./demo-desktop
