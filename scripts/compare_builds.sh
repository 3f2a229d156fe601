#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Checks that a change kept the picture and the library calls: runs the same program of two
# build folders (say, one built before a speed-up and one after) on the shipped data and
# compares, frame by frame, a hash of every fill (rectangle as passed, colour), the screen
# every 97th frame, and the whole call trace.
#   scripts/compare_builds.sh OLD_BUILD_DIR NEW_BUILD_DIR [handheld|desktop] [FRAMES]
# FRAMES defaults to 16000 for the handheld (two path cycles, five message passes) and 1000
# for the desktop, which is paced at 50 frames a second. The probe of NEW_BUILD_DIR is used
# for both runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
build=${3:-handheld}
frames=${4:-$([ "$build" = handheld ] && echo 16000 || echo 1000)}
probe="$new/tests/demo_probe.so"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local out="$work/$1" program="$2/demo-$build"
  mkdir -p "$out/dump"
  cp "$root"/data/{gfx,hm,music}.dat "$out"/
  (cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$probe" \
    DEMO_PROBE_MIKMOD_DRIVER=nosound DEMO_PROBE_QUIT_AFTER="$frames" \
    DEMO_PROBE_REPORT="$out/report.txt" DEMO_PROBE_REPORT_EVERY=1 \
    DEMO_PROBE_DIR="$out/dump" DEMO_PROBE_DUMP_FRAMES="$(seq -s, 1 97 "$frames")" \
    DEMO_PROBE_TRACE="$out/trace.txt" "$program" >/dev/null 2>&1) || true
  # Only the fields that describe the picture: times and memory differ between builds.
  sed -E 's/ (monotonic_ns|cpu_ns|rss_kb|rss_anon_kb|hwm_kb)=[0-9-]+//g' "$out/report.txt" > "$out/fills.txt"
}
run old "$old" &
run new "$new"
wait

same=1
if [ "$(wc -l < "$work/new/fills.txt")" -ne "$frames" ]; then
  echo "the new build showed $(wc -l < "$work/new/fills.txt") frames, not $frames"; same=0
fi
cmp -s "$work/old/fills.txt" "$work/new/fills.txt" || {
  echo "fills differ, first at: $(diff "$work/old/fills.txt" "$work/new/fills.txt" | sed -n 2p)"; same=0; }
diff -rq "$work/old/dump" "$work/new/dump" >/dev/null || { echo "screens differ:"; diff -rq "$work/old/dump" "$work/new/dump" | head; same=0; }
cmp -s "$work/old/trace.txt" "$work/new/trace.txt" || {
  echo "call traces differ:"; diff "$work/old/trace.txt" "$work/new/trace.txt" | head; same=0; }
if [ "$same" = 1 ]; then
  echo "demo-$build: the same over $frames frames: every frame's fills, $(ls "$work/new/dump" | wc -l) screens," \
       "$(wc -l < "$work/new/trace.txt") traced calls"
else
  exit 1
fi
