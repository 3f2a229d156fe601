#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The web package's page (scripts/package.sh runs this: FOLDER BUILD): the folder build.sh
# assembles. Its pictures are drawn by the host build's tools/render_frames, in a build folder
# that is configured here when it is new.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$2/CMakeCache.txt" ] || cmake -S "$root" -B "$2" -DDEMO_TESTS=OFF -DDEMO_TOOLS=ON >/dev/null
"$root/ports/web/build.sh" "$2" >/dev/null
cp "$2/cross/web/page"/* "$1/"
