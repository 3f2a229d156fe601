#!/bin/sh
# Runs the intro with its data files; needs SDL 1.2 and SDL_mixer 1.2
# (Debian: apt-get install libsdl1.2debian libsdl-mixer1.2).
cd "$(dirname "$0")" && exec ./demo-desktop
