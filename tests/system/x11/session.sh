# Sourced by tests/system/desktop_x11*.sh: demo-desktop in a real X server (Xvfb) under a
# window manager (openbox), started from a copy of data/ as a user starts it, and watched
# through screenshots and through the test probe's call trace (the probe only records).
# One deadline bounds every wait of the script; the EXIT trap ends the intro, the window
# manager and the server on every path.

x11_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
x11_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x11_name=$(basename "$0" .sh)
x11_deadline=$((SECONDS + 40))
x11_tmp=
x11_server=
x11_wm=
x11_intro=
x11_window=

fail()
{
  echo "FAIL: $*" >&2
  if [ -n "$x11_tmp" ] && [ -s "$x11_tmp/intro.log" ]; then
    echo "--- demo-desktop said:" >&2
    tail -n 20 "$x11_tmp/intro.log" >&2
  fi
  exit 1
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

# x11_stop PID [SIGNAL]
x11_stop()
{
  local pid=$1 tries=50
  [ -n "$pid" ] || return 0
  kill -"${2:-TERM}" "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null && [ $((tries -= 1)) -gt 0 ]; do
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

x11_cleanup()
{
  local status=$?
  # SDL turns SIGTERM into its quit event, which the intro ignores.
  x11_stop "$x11_intro" KILL 2>/dev/null
  x11_stop "$x11_wm"
  x11_stop "$x11_server"
  [ -z "$x11_tmp" ] || rm -rf "$x11_tmp"
  exit "$status"
}

x11_alive()
{
  kill -0 "$1" 2>/dev/null
}

# x11_server_on DISPLAY: the server answers there, and the display's lock file names it.
x11_server_on()
{
  x11_alive "$x11_server" &&
    [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock")" = "$x11_server" ] &&
    DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

# x11_start_server WxHxDEPTH: Xvfb on a display that no other server holds. A server that
# loses its display number to another one started at the same moment stops at once, and
# the next number is tried.
x11_start_server()
{
  local display sockets=/tmp/.X11-unix  # where every X server keeps its lock and socket
  for display in $(shuf -i 100-999 -n 20); do
    [ ! -e "/tmp/.X$display-lock" ] && [ ! -e "$sockets/X$display" ] || continue
    Xvfb ":$display" -screen 0 "$1" -nolisten tcp -noreset 2>"$x11_tmp/xvfb.log" &
    x11_server=$!
    until x11_server_on "$display"; do
      x11_alive "$x11_server" || break
      [ "$SECONDS" -lt "$x11_deadline" ] || fail "timed out waiting for Xvfb on :$display"
      sleep 0.1
    done
    if x11_alive "$x11_server"; then
      export DISPLAY=":$display"
      return 0
    fi
    wait "$x11_server" 2>/dev/null || true
    x11_server=
  done
  fail "found no free X display: $(cat "$x11_tmp/xvfb.log")"
}

x11_wm_ready()
{
  x11_alive "$x11_wm" || fail "openbox did not start: $(cat "$x11_tmp/wm.log")"
  wmctrl -m >/dev/null 2>&1
}

# start_session BUILD_DIR WxHxDEPTH: an X server of that screen with a window manager.
start_session()
{
  x11_build=$(cd "$1" && pwd)
  [ -x "$x11_build/demo-desktop" ] || fail "no demo-desktop in $x11_build"
  x11_tmp=$(mktemp -d)
  trap x11_cleanup EXIT
  trap 'exit 1' INT TERM HUP
  x11_start_server "$2"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  XDG_CONFIG_HOME="$x11_tmp/wm" XDG_CACHE_HOME="$x11_tmp/wm" openbox --sm-disable >"$x11_tmp/wm.log" 2>&1 &
  x11_wm=$!
  wait_until "the window manager" x11_wm_ready
}

x11_find_window()
{
  x11_alive "$x11_intro" || fail "demo-desktop ended before its window showed"
  x11_window=$(wmctrl -lx | awk '$3 == "demo-desktop.demo-desktop" { print $1; exit }')
  [ -n "$x11_window" ]
}

# start_intro [NAME=VALUE...]: demo-desktop from a copy of data/, with these settings.
start_intro()
{
  cp -r "$x11_root/data" "$x11_tmp/run"
  (cd "$x11_tmp/run" && exec env SDL_AUDIODRIVER=dummy \
     LD_PRELOAD="$x11_build/tests/demo_probe.so" DEMO_PROBE_TRACE="$x11_tmp/trace" "$@" \
     "$x11_build/demo-desktop" >"$x11_tmp/intro.log" 2>&1) &
  x11_intro=$!
  wait_until "the intro's window" x11_find_window
}

x11_frames()
{
  tail -n 100 "$x11_tmp/trace" 2>/dev/null | awk -F= '/^SDL_Flip frame=/ { n = $2 + 0 } END { print n + 0 }'
}

x11_screen_size()
{
  xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2; exit }'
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
    timeout 20 convert "xwd:$x11_tmp/screen.xwd" -depth 8 "rgb:$x11_tmp/screen.rgb" &&
    timeout 20 /usr/bin/python3 "$x11_here/check_picture.py" "$x11_tmp/screen.rgb" $(x11_screen_size) "$1" \
      "$x11_tmp/logo.rgb" >"$x11_tmp/picture.txt"
}

# check_picture SCALE: sooner or later a screenshot shows the whole composition, each
# picture pixel a SCALE x SCALE block in the middle of the screen. The text starts in
# frame 92, so screenshots start a little later; peaks may hide the sky in some frames,
# so they are taken until one passes. The last one's faults are reported, and it is kept
# as a PNG in the build folder.
check_picture()
{
  timeout 20 convert "bmp:$x11_root/data/gfx.dat" -depth 8 "rgb:$x11_tmp/logo.rgb"
  wait_until "frame 100" x11_frames_after 100
  until x11_picture_ok "$1"; do
    if [ "$SECONDS" -ge "$x11_deadline" ]; then
      mkdir -p "$x11_build/test-output"
      convert "xwd:$x11_tmp/screen.xwd" "$x11_build/test-output/$x11_name.png" 2>/dev/null || true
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
  timeout 10 xdotool key Escape
  wait_until "demo-desktop to end after Escape" x11_intro_ended
  local status=0
  wait "$x11_intro" || status=$?
  x11_intro=
  [ "$status" -eq 0 ] || fail "demo-desktop ended with status $status after Escape"
  grep -qx 'SDL_PollEvent type=2' "$x11_tmp/trace" || fail "demo-desktop ended without seeing the Escape key"
  echo "Escape quit with status 0, ${SECONDS} s"
}
