# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by scripts/run.sh and the tests. sdl12_compat_dir prints the folder of Debian's
# libsdl1.2-compat (SDL 1.2 on top of SDL 2), which installs beside the classic library,
# or fails when it is not installed. Putting that folder on LD_LIBRARY_PATH makes
# demo-desktop, and SDL_mixer with it, load sdl12-compat instead of classic SDL.
sdl12_compat_dir()
{
  local dir
  for dir in /usr/lib/"$(gcc -print-multiarch 2>/dev/null)"/sdl12-compat /usr/lib/*/sdl12-compat; do
    if [ -e "$dir/libSDL-1.2.so.0" ]; then
      echo "$dir"
      return 0
    fi
  done
  return 1
}
