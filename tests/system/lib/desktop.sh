# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by the desktop tests (ports/linux, ports/debian): demo-desktop in a real X server
# (Xvfb) under a window manager (openbox), both started by session.sh, run as a user runs it
# (from a copy of data/, or an installed program from an empty folder) and watched through
# screenshots and through the test probe's call trace (the probe only records). One deadline,
# 40 s from the start, bounds every wait for the intro; the cleanup at exit ends the intro,
# the window manager and the server on every path.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

x11_name=$(basename "$0" .sh)
x11_deadline=$((SECONDS + 40))
x11_tmp=
x11_intro=
x11_window=

fail_details()
{
  if [ -n "$x11_tmp" ] && [ -s "$x11_tmp/intro.log" ]; then
    echo "--- demo-desktop said:"
    tail -n 20 "$x11_tmp/intro.log"
  fi
}

# wait_until WHAT COMMAND...: polls COMMAND until it succeeds, or fails the test at the deadline.
wait_until()
{
  local what=$1
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$x11_deadline" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

x11_alive()
{
  kill -0 "$1" 2>/dev/null
}

# start_session BUILD_DIR WxHxDEPTH: an X server of that screen with a window manager.
start_session()
{
  x11_build=$(cd "$1" && pwd)
  [ -x "$x11_build/demo-desktop" ] || fail "no demo-desktop in $x11_build"
  x11_tmp=$(mktemp -d)
  cleanup_steps+=("rm -rf '$x11_tmp'")
  start_xvfb "$2"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  start_window_manager
}

x11_find_window()
{
  x11_alive "$x11_intro" || fail "demo-desktop ended before its window showed"
  x11_window=$(wmctrl -lx | awk '$3 == "demo-desktop.demo-desktop" { print $1; exit }')
  [ -n "$x11_window" ]
}

# start_intro [NAME=VALUE...]: demo-desktop from a copy of data/, with these settings. With
# x11_command set (an installed program that finds its data itself), that command from an
# empty folder instead.
start_intro()
{
  local command=("$x11_build/demo-desktop")
  if [ -n "${x11_command:-}" ]; then
    command=("$x11_command")
    mkdir "$x11_tmp/run"
  else
    cp -r "$repo_root/data" "$x11_tmp/run"
  fi
  (cd "$x11_tmp/run" && exec env SDL_AUDIODRIVER=dummy \
     LD_PRELOAD="$x11_build/tests/demo_probe.so" DEMO_PROBE_TRACE="$x11_tmp/trace" "$@" \
     "${command[@]}" >"$x11_tmp/intro.log" 2>&1) &
  x11_intro=$!
  # SDL turns SIGTERM into its quit event, which the intro ignores.
  cleanup_steps+=("kill -KILL $x11_intro 2>/dev/null")
  wait_until "the intro's window" x11_find_window
}

x11_frames()
{
  tail -n 100 "$x11_tmp/trace" 2>/dev/null | awk -F= '/^SDL_Flip frame=/ { n = $2 + 0 } END { print n + 0 }'
}

x11_frames_after()
{
  x11_alive "$x11_intro" || fail "demo-desktop ended while showing the intro"
  [ "$(x11_frames)" -ge "$1" ]
}

x11_picture_ok()
{
  x11_alive "$x11_intro" || fail "demo-desktop ended while showing the intro"
  timeout 20 xwd -root -silent -out "$x11_tmp/screen.xwd" &&
    timeout 20 python3 "$lib_dir/check_picture.py" "$x11_tmp/screen.xwd" "$1" "$repo_root/data/gfx.dat" \
      >"$x11_tmp/picture.txt"
}

# check_picture SCALE: sooner or later a screenshot shows the whole composition, each
# picture pixel a SCALE x SCALE block in the middle of the screen (fill: as large as the
# screen holds at 4:3, nearest-neighbour; check_picture.py). The text starts in
# frame 92, so screenshots start a little later; peaks may hide the sky in some frames,
# so they are taken until one passes. The last one's faults are reported, and it is kept
# as a PNG in the build folder.
check_picture()
{
  wait_until "frame 100" x11_frames_after 100
  until x11_picture_ok "$1"; do
    if [ "$SECONDS" -ge "$x11_deadline" ]; then
      mkdir -p "$x11_build/test-output"
      python3 "$lib_dir/images.py" png "$x11_tmp/screen.xwd" "$x11_build/test-output/$x11_name.png" 2>/dev/null || true
      fail "no screenshot showed the intro's picture (frame $(x11_frames)); the last one," \
        "$x11_build/test-output/$x11_name.png: $(cat "$x11_tmp/picture.txt" 2>/dev/null)"
    fi
    sleep 0.1
  done
  echo "picture checked at frame $(x11_frames), ${SECONDS} s"
}

# check_close_ignored: the window manager's close request (as from a title bar's close
# button) reaches the intro as SDL's quit event, which it drops and goes on.
check_close_ignored()
{
  x11_find_window || fail "the intro's window is gone"
  wmctrl -i -c "$x11_window"
  wait_until "the close request to $x11_window ($(xprop -id "$x11_window" WM_PROTOCOLS 2>&1)) to arrive as SDL's quit event" \
    grep -qx 'SDL_PollEvent type=12' "$x11_tmp/trace"
  wait_until "frames after the close request" x11_frames_after $(($(x11_frames) + 10))
  ! grep -qx 'SDL_Quit' "$x11_tmp/trace" || fail "SDL shut down after the close request"
  echo "close request ignored, frame $(x11_frames), ${SECONDS} s"
}

x11_intro_ended()
{
  ! x11_alive "$x11_intro"
}

# check_escape_quits: the Escape key ends the run with status 0.
check_escape_quits()
{
  # Frames flowing, so the window is mapped and focused: a key pressed before that is lost.
  wait_until "frame 50 before Escape" x11_frames_after 50
  timeout 10 xdotool key Escape
  wait_until "demo-desktop to end after Escape" x11_intro_ended
  local status=0
  wait "$x11_intro" || status=$?
  [ "$status" -eq 0 ] || fail "demo-desktop ended with status $status after Escape"
  grep -qx 'SDL_PollEvent type=2' "$x11_tmp/trace" || fail "demo-desktop ended without seeing the Escape key"
  echo "Escape quit with status 0, ${SECONDS} s"
}
