#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# scripts/run.sh with neither an X nor a Wayland display says so and exits with status 1
# before installing or building anything, instead of running the intro unseen on an
# off-screen driver. Argument: the build folder (unused).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
status=0
said=$(timeout -s KILL 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  bash "$root/scripts/run.sh" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: run.sh without a display ended with status $status; it said: $said" >&2; exit 1; }
grep -q 'no display' <<<"$said" || { echo "FAIL: run.sh without a display did not say so: $said" >&2; exit 1; }
grep -q 'SDL_VIDEODRIVER=fbcon' <<<"$said" || { echo "FAIL: run.sh did not name the text console's way: $said" >&2; exit 1; }
echo "run.sh without a display: status 1, said: ${said%%$'\n'*}"
