#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-desktop on sdl12-compat, as scripts/run.sh starts it where that is installed, on a
# 1280 x 960 true-colour screen: full screen scales the picture up four times, and with
# nearest-neighbour scaling every pixel becomes a crisp 4 x 4 block. The close request is
# still ignored and Escape still quits with status 0. Argument: the build folder.
set -euo pipefail
source "$(dirname "$0")/../../../tests/system/lib/desktop.sh"
source "$repo_root/ports/linux/sdl12-compat.sh"
compat=$(sdl12_compat_dir) || fail "sdl12-compat is not installed (scripts/install-deps.sh base brings it)"
start_session "$1" 1280x960x24
start_intro LD_LIBRARY_PATH="$compat" SDL12COMPAT_SCALE_METHOD=nearest
check_picture 4
check_close_ignored
check_escape_quits
