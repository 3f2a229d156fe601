#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-desktop on classic SDL 1.2 in a real X server whose screen is the intro's own
# 320 x 240 at 16 bits: it fills the screen with the whole composition, ignores the window
# manager's close request and quits on Escape with status 0. Argument: the build folder.
set -euo pipefail
source "$(dirname "$0")/../../../tests/system/lib/desktop.sh"
start_session "$1" 320x240x16
start_intro
check_picture 1
check_close_ignored
check_escape_quits
