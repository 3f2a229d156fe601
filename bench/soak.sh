#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Runs demo-handheld unpaced for a million frames (or FRAMES) on the shipped data, with the
# test probe preloaded, and prints a line every EVERY frames as it goes: frame rate, resident
# memory (all and anonymous), peak, and how many frames so far filled other tiles than the
# frame one path cycle (7500 frames) before them. Ends with a verdict on memory and rhythm.
#   bench/soak.sh [FRAMES [EVERY]]
# uses the programs in build/ (scripts/build.sh), or in DEMO_BUILD_DIR when set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-1000000}
every=${2:-50000}
build=${DEMO_BUILD_DIR:-$root/build}
for file in "$build/demo-handheld" "$build/tests/demo_probe.so"; do
  [ -e "$file" ] || { echo "soak: $file is missing; run scripts/build.sh" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/data/{gfx,hm,music}.dat "$work"/
report="$work/report.txt"
: > "$report"

(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$build/tests/demo_probe.so" \
  DEMO_PROBE_MIKMOD_DRIVER=nosound DEMO_PROBE_QUIT_AFTER="$frames" \
  DEMO_PROBE_REPORT="$report" DEMO_PROBE_REPORT_EVERY="$every" \
  exec "$build/demo-handheld" >/dev/null 2>"$work/stderr.txt") &
program=$!
# The intro drops SDL's quit request, which is what SIGINT and SIGTERM become: stopping the
# soak has to kill it.
trap 'kill -KILL "$program" 2>/dev/null; rm -rf "$work"; exit 130' INT TERM

echo "demo-handheld, $frames frames unpaced, libmikmod's no-sound driver, a line every $every frames"
printf '%10s %9s %9s %11s %9s %10s %9s %10s\n' frame elapsed_s fps_wall fps_cpu rss_kb anon_kb hwm_kb mismatches
format() {
  awk '{
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
    if (NR == 1) {
      t0 = v["monotonic_ns"]
      printf "%10d %9s %9s %11s %9d %10d %9d %10d\n", v["flip"], "0.0", "-", "-", v["rss_kb"], v["rss_anon_kb"],
             v["hwm_kb"], v["period_mismatches"]
    } else {
      frames = v["flip"] - flip
      wall = (v["monotonic_ns"] - ns) / 1e9; cpu = (v["cpu_ns"] - cns) / 1e9
      printf "%10d %9.1f %9.0f %11.0f %9d %10d %9d %10d\n", v["flip"], (v["monotonic_ns"] - t0) / 1e9,
             frames / wall, frames / cpu, v["rss_kb"], v["rss_anon_kb"], v["hwm_kb"], v["period_mismatches"]
    }
    flip = v["flip"]; ns = v["monotonic_ns"]; cns = v["cpu_ns"]
  }'
}
# Lines as they come: the whole report is formatted again and the new lines printed.
printed=0
print_new() {
  local lines
  lines=$(format < "$report")
  [ -n "$lines" ] || return 0
  echo "$lines" | tail -n +$((printed + 1))
  printed=$(echo "$lines" | wc -l)
}
while kill -0 "$program" 2>/dev/null; do
  sleep 5
  print_new
done
status=0
wait "$program" || status=$?
print_new
if [ "$status" -ne 0 ]; then
  echo "soak: demo-handheld ended with status $status" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi

# Memory after the first path cycle (every code path has run by then) against the end.
awk -v frames="$frames" '
  { for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] } }
  !settled && v["flip"] >= 7500 { settled = 1; anon0 = v["rss_anon_kb"]; rss0 = v["rss_kb"]; at = v["flip"] }
  settled && v["rss_anon_kb"] > anonmax { anonmax = v["rss_anon_kb"] }
  END {
    if (v["flip"] != frames) { print "soak: the run ended at frame " v["flip"] ", not " frames; exit 1 }
    if (!settled) { print "soak: too short to judge (under 7500 frames)"; exit 0 }
    printf "anonymous memory from frame %d to %d: %d kB -> %d kB (largest %d kB); resident %d kB -> %d kB\n",
           at, v["flip"], anon0, v["rss_anon_kb"], anonmax, rss0, v["rss_kb"]
    printf "frames filling other tiles than one path cycle before: %d\n", v["period_mismatches"]
    flat = anonmax <= anon0; rhythm = v["period_mismatches"] == 0
    print (flat ? "memory flat" : "MEMORY GREW") ", " (rhythm ? "rhythm kept" : "RHYTHM BROKEN")
    exit (flat && rhythm) ? 0 : 1
  }' "$report"
