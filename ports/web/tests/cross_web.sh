#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-web, the intro as a web page, served from 127.0.0.1 to headless Chromium (Debian's,
# driven over the DevTools protocol). The proof of every port (prove_port, the page driven by
# lib/page_probe.js): the canvas holds the native demo-desktop's frames byte for byte, also at
# frames 420 and 2748; Escape and pad buttons 8 and 14 end the run, other keys and buttons do
# not; without gfx.dat or hm.dat the page shows the program's message and the run ends with
# status 1. Then cross_web.js: frame 1 as the poster before the start; the first click, or a
# tap on a phone-sized screen, starts the intro; the keys and pad of the browser end it with
# no further frame; the icons and the link preview are the program's, and nothing the page
# asks for fails; the page plays demo-desktop's soundtrack, sample for sample, through its
# AudioWorklet and through its ScriptProcessorNode; under a security policy without eval it
# still plays. Last, the page of the web package as a visitor opens it from disk (a file:
# address), unpacked: its frames are demo-desktop's (as prove_port's native run dumped them)
# and Escape ends it; cross_web.js's disk check starts it with a click, hears the same sound
# and reads no warning or error.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"
source "$here/lib/web.sh"

build_port web
page=$build/cross/web/page
for tool in render_frames render_music; do
  [ -x "$build/tools/$tool" ] || fail "no tools/$tool in $build"
done

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
mkdir -p "$work/site/proof" "$work/native"
cp -r "$page" "$work/site/page"
start_web_server "$work/site"

# run_page PROGRAM: the page from a copy of it in the run's folder (the one program that it
# is, with the run's data files).
run_page() {
  local file
  for file in "$page"/*; do
    [[ $file == *.dat ]] || cp "$file" .
  done
  node "$here/lib/page_probe.js" "$web_url${PWD#"$work/site/"}/index.html"
}
frames=1,2,3,4,5,60,299,300,420,2748
prove_port --frames $frames desktop "the web page" "$work/site/proof" run_page

"$build/tools/render_music" "$repo_root/data" "$work/native/music.raw" || fail "render_music failed"
run_or_fail "$work/package.log" "the web package" "$repo_root/scripts/package.sh" "$work/out" "$build" web
unzip -q "$work"/out/demo-*-web.zip -d "$work/unpacked"
disk=$work/unpacked/demo
mkdir "$work/disk-frames"
DEMO_PROBE_DIR=$work/disk-frames DEMO_PROBE_DUMP_FRAMES=$frames DEMO_PROBE_QUIT_AFTER=${frames##*,} \
  run_or_fail "$work/disk-frames.log" "the page opened from disk" node "$here/lib/page_probe.js" "file://$disk/index.html"
compare_frames "$work/site/proof/native/frames" "$work/disk-frames" "$frames" "the page opened from disk"

DEMO_WEB_DISK=$disk node "$here/cross_web.js" "$web_url" "$build/tools/render_frames" "$repo_root/data" "$work" \
  "$work/native/music.raw" || fail "the web page's checks failed (above)"
