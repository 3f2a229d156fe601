#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-web, the intro as a web page, served from 127.0.0.1 to headless Chromium (Debian's,
# driven by cross_web.js over the DevTools protocol): the canvas holds the native pictures byte
# for byte at frames 1, 420 and 2748, and frame 1 as the poster before the start; the first
# click, or a tap on a phone-sized screen, starts the intro; Escape or pad button 8 or 14 ends
# it with no further frame, other keys, key releases and other buttons do not; a missing
# hm.dat shows the program's message on the page; the icons and the link preview are the
# program's, and nothing the page asks for fails; the page plays demo-desktop's soundtrack,
# sample for sample, through its AudioWorklet and through its ScriptProcessorNode.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/session.sh"
source "$here/lib/web.sh"

"$repo_root/ports/web/build.sh" "$build" >"$build/cross-web-build.log" 2>&1 ||
  { tail -n 40 "$build/cross-web-build.log"; fail "the web build failed"; }
page=$build/cross/web/page
for tool in render_frames render_music; do
  [ -x "$build/tools/$tool" ] || fail "no tools/$tool in $build"
done

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
mkdir "$work/site" "$work/native"
cp -r "$page" "$work/site/page"
cp -r "$page" "$work/site/without-hm"
rm "$work/site/without-hm/hm.dat"
"$build/tools/render_music" "$repo_root/data" "$work/native/music.raw" || fail "render_music failed"

start_web_server "$work/site"
node "$(dirname "$0")/cross_web.js" "$web_url" "$build/tools/render_frames" "$repo_root/data" "$work" \
  "$work/native/music.raw" || fail "the web page's checks failed (above)"
