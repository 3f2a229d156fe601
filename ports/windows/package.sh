#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The Windows package's program (scripts/package.sh runs this: FOLDER BUILD): demo-desktop.exe
# without its symbols; strip writes SOURCE_DATE_EPOCH into the header as its time stamp.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/ports/windows/build.sh" "$2" >/dev/null
x86_64-w64-mingw32-strip -o "$1/demo-desktop.exe" "$2/cross/windows/demo/demo-desktop.exe"
