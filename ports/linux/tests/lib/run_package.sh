#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The unpacked Linux archive (tests/system/cross_packages.sh runs this: DEMO_FOLDER BUILD):
# run.sh from anywhere runs the intro from its folder; the probe presses Escape after 100 frames.
set -euo pipefail
demo=$1 build=$(cd "$2" && pwd)
source "$(dirname "$0")/../../../../tests/system/lib/cross.sh"
(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEMO_PROBE_QUIT_AFTER=100 \
  LD_PRELOAD=$build/tests/demo_probe.so timeout -s KILL 120 "$demo/run.sh") ||
  fail "the Linux package's run.sh did not end with status 0 on Escape"
