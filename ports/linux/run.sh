#!/bin/sh
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Runs the intro with its data files; needs SDL 1.2 and SDL_mixer 1.2
# (Debian: apt-get install libsdl1.2debian libsdl-mixer1.2).
cd "$(dirname "$0")" && exec ./demo-desktop
