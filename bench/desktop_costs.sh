#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# What demo-desktop costs on each SDL. It runs full screen from data/ on a private Xvfb
# (1280 x 1024 x 24 by default) under openbox, as in the X tests: without a window manager
# sdl12-compat's SDL 2 cannot make its window full screen and it stays 320 x 240, unscaled.
# Once on classic SDL 1.2, then on sdl12-compat with its default renderer and with
# SDL_RENDER_DRIVER=software, each also with SDL12COMPAT_SCALE_METHOD=nearest; SECONDS each
# (default 20), from 2 s after the first flip; each run ends with Escape. Sound goes to SDL's
# dummy driver, which still mixes the music. Prints a Markdown table: peak resident memory
# (VmHWM), resident memory at the start and end of the span (VmRSS) and its anonymous part
# (RssAnon; the rest is file pages, mostly libraries), the intro's CPU time over wall time
# and the X server's in the same span, and, from the test probe (build/tests/demo_probe.so,
# when the tests are built), the frame rate, CPU time a frame and CPU time to the first flip.
#   bash bench/desktop_costs.sh [SECONDS] [BUILD_DIR]
#   DEMO_COSTS_SCREEN=1920x1080x24 bash bench/desktop_costs.sh
# Needs scripts/packages/desktop-e2e.txt (Xvfb, openbox, wmctrl, xdotool).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=$(cd "${2:-$root/build}" && pwd)
screen=${DEMO_COSTS_SCREEN:-1280x1024x24}
settle=2

[ -x "$build/demo-desktop" ] || { echo "no $build/demo-desktop: run scripts/build.sh" >&2; exit 1; }
for tool in Xvfb xdotool openbox wmctrl; do
  command -v $tool >/dev/null || { echo "needs $tool: scripts/packages/desktop-e2e.txt" >&2; exit 1; }
done
source "$root/ports/linux/sdl12-compat.sh"
compat=$(sdl12_compat_dir) || compat=
probe=$build/tests/demo_probe.so
[ -e "$probe" ] || probe=

tmp=$(mktemp -d)
intro=
source "$root/tests/system/lib/session.sh"  # the X server and the window manager, ended at exit
cleanup_steps+=('[ -z "$intro" ] || kill -KILL "$intro" 2>/dev/null' "rm -rf '$tmp'")
start_xvfb "$screen"
xvfb=$(pgrep -P $$ -x Xvfb)  # its CPU time is measured beside the intro's
unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL12COMPAT_SCALE_METHOD LD_LIBRARY_PATH
start_window_manager

tick=$(getconf CLK_TCK)
# cpu_ticks PID: utime + stime of the process (all its threads), in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
now() { date +%s.%N; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

# measure LABEL [NAME=VALUE...]
measure() {
  local label=$1
  shift
  local report=$tmp/report
  rm -f "$report"
  (cd "$root/data" && exec env SDL_AUDIODRIVER=dummy ${probe:+LD_PRELOAD="$probe"} \
     DEMO_PROBE_REPORT="$report" DEMO_PROBE_REPORT_EVERY=50 "$@" \
     "$build/demo-desktop" >"$tmp/intro.log" 2>&1) &
  intro=$!
  local i
  for i in $(seq 300); do
    kill -0 "$intro" 2>/dev/null || { echo "$label: demo-desktop ended: $(cat "$tmp/intro.log")" >&2; intro=; return; }
    { [ -z "$probe" ] && [ "$i" -ge 30 ]; } || [ -s "$report" ] && break
    sleep 0.1
  done
  sleep "$settle"
  local cpu0 xcpu0 wall0 rss0
  cpu0=$(cpu_ticks "$intro"); xcpu0=$(cpu_ticks "$xvfb"); wall0=$(now); rss0=$(status_kb "$intro" VmRSS)
  sleep "$seconds"
  local cpu1 xcpu1 wall1 rss1 anon hwm threads gl
  cpu1=$(cpu_ticks "$intro"); xcpu1=$(cpu_ticks "$xvfb"); wall1=$(now)
  rss1=$(status_kb "$intro" VmRSS); anon=$(status_kb "$intro" RssAnon)
  hwm=$(status_kb "$intro" VmHWM); threads=$(status_kb "$intro" Threads)
  local window
  window=$(wmctrl -lxG | awk '$7 == "demo-desktop.demo-desktop" { print $5 "x" $6; exit }')
  gl=$(grep -o '[a-z0-9_]*_dri\.so' "/proc/$intro/maps" | sort -u | paste -sd ' ' || true)
  timeout 10 xdotool key Escape || true
  local ended="Escape"
  for i in $(seq 150); do kill -0 "$intro" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$intro" 2>/dev/null; then kill -KILL "$intro"; ended="SIGKILL"; fi
  wait "$intro" 2>/dev/null || true
  intro=
  local fps="–" startup="–"
  if [ -n "$probe" ] && [ -s "$report" ]; then
    # Report lines from the span (flips 2 s after the first one, roughly) to the end.
    fps=$(awk -v skip=$((settle * 50)) '{
        split($1, f, "="); split($2, t, "=")
        if (f[2] < skip) next
        if (!n++) { f0 = f[2]; t0 = t[2] }
        f1 = f[2]; t1 = t[2]
      } END { if (t1 > t0) printf "%.1f", (f1 - f0) / ((t1 - t0) / 1e9); else print "–" }' "$report")
    startup=$(awk '$1 == "flip=1" { split($3, c, "="); printf "%.0f", c[2] / 1e6 }' "$report")
  fi
  awk -v label="$label" -v c="$((cpu1 - cpu0))" -v x="$((xcpu1 - xcpu0))" -v tick="$tick" \
      -v w0="$wall0" -v w1="$wall1" -v hwm="$(mb "$hwm")" -v rss0="$(mb "$rss0")" -v rss1="$(mb "$rss1")" -v anon="$(mb "$anon")" \
      -v fps="$fps" -v startup="$startup" -v threads="$threads" -v gl="${gl:-–}" -v ended="$ended" -v window="${window:-?}" \
      'BEGIN { wall = w1 - w0
        printf "| %s | %s | %s | %s | %s | %.1f %% | %s | %.1f %% | %s | %s | %s | %s | %s | %s |\n",
          label, hwm, rss0, rss1, anon, 100 * c / tick / wall,
          fps == "–" ? "–" : sprintf("%.2f", 1000 * c / tick / wall / fps), 100 * x / tick / wall, fps, startup, threads, window, gl, ended }'
}

echo "demo-desktop full screen on Xvfb $screen, $seconds s a run from 2 s after the first flip;"
echo "$(date -u +%Y-%m-%d), $(nproc) cores, load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| SDL | peak resident MB | resident MB, span start | resident MB, span end | of which anonymous | intro CPU / wall | intro CPU ms a frame | X server CPU / wall | frames a second | CPU ms to the first flip | threads | window | Mesa driver loaded | ended by |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|---|"
measure "classic SDL 1.2"
if [ -n "$compat" ]; then
  measure "sdl12-compat, default renderer" LD_LIBRARY_PATH="$compat"
  measure "sdl12-compat, default renderer, nearest" LD_LIBRARY_PATH="$compat" SDL12COMPAT_SCALE_METHOD=nearest
  measure "sdl12-compat, SDL_RENDER_DRIVER=software" LD_LIBRARY_PATH="$compat" SDL_RENDER_DRIVER=software
  measure "sdl12-compat, software renderer, nearest" LD_LIBRARY_PATH="$compat" SDL_RENDER_DRIVER=software \
    SDL12COMPAT_SCALE_METHOD=nearest
else
  echo "(sdl12-compat is not installed: scripts/install-deps.sh base brings it)"
fi
echo
echo "Classic SDL's window is the picture, unscaled, in a black full-screen window of its own."
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
