#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The unpacked web package (tests/system/cross_packages.sh runs this: DEMO_FOLDER BUILD), served
# from its folder: its program draws the native frame 1 as its poster and starts on a click,
# its icons and preview are the program's, and nothing it asks for is missing.
set -euo pipefail
demo=$1 build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../tests/system/lib/cross.sh"
source "$here/web.sh"
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
mkdir "$work/site"
cp -a "$demo" "$work/site/page"
start_web_server "$work/site"
[ -x "$build/tools/render_frames" ] || fail "no tools/render_frames in $build"
DEMO_WEB_CHECKS=poster,metadata node "$here/../cross_web.js" "$web_url" "$build/tools/render_frames" \
  "$repo_root/data" "$work" || fail "the web package's page does not show the intro (above)"
