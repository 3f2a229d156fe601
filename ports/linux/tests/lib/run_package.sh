#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The unpacked Linux archive (tests/system/cross_packages.sh runs this: DEMO_FOLDER BUILD):
# run.sh from anywhere runs the intro from its folder; the probe presses Escape after 100
# frames. With a desktop (DISPLAY set; SDL's dummy driver draws) it runs on sdl12-compat
# where that is installed, with nearest-neighbour scaling unless the user set a method.
set -euo pipefail
demo=$1 build=$(cd "$2" && pwd)
here=$(dirname "$0")
source "$here/../../../../tests/system/lib/cross.sh"
source "$here/../../sdl12-compat.sh"

# run_tarball METHOD [NAME=VALUE...]: runs run.sh with these settings and checks that the
# intro's SDL 1.2 was sdl12-compat if installed and its SDL12COMPAT_SCALE_METHOD METHOD.
run_tarball()
{
  local wanted=$1 intro maps settings sdl=classic
  shift
  (cd / && exec env DISPLAY=:none SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEMO_PROBE_QUIT_AFTER=100 \
    LD_PRELOAD="$build/tests/demo_probe.so" "$@" "$demo/run.sh") &
  intro=$!
  # run.sh execs the program: once its libraries are mapped, its settings are final (the
  # probe brings an SDL 1.2 into the shell as well).
  until { [[ $(readlink "/proc/$intro/exe") == */demo-desktop ]] && grep -qs 'libSDL-1\.2\.so' "/proc/$intro/maps"; } ||
    ! kill -0 "$intro" 2>/dev/null; do
    sleep 0.05
  done
  maps=$(cat "/proc/$intro/maps" 2>/dev/null || true)
  settings=$(tr '\0' '\n' <"/proc/$intro/environ" 2>/dev/null || true)
  wait_for_exit "$intro" 120 || fail "the Linux package's run.sh did not end with status 0 on Escape"
  [[ $maps == */sdl12-compat/libSDL-1.2.so* ]] && sdl=sdl12-compat
  [ "$sdl" = "$compat" ] || fail "run.sh ran the program on $sdl SDL 1.2, not $compat"
  grep -qx "SDL12COMPAT_SCALE_METHOD=$wanted" <<<"$settings" ||
    fail "run.sh left SDL12COMPAT_SCALE_METHOD at '$(sed -n 's/^SDL12COMPAT_SCALE_METHOD=//p' <<<"$settings")', not $wanted"
}

compat=classic
sdl12_compat_dir >/dev/null && compat=sdl12-compat
run_tarball nearest
run_tarball linear SDL12COMPAT_SCALE_METHOD=linear
