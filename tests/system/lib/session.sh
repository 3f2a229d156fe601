# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by the system tests (through cross.sh or desktop.sh): cleanup at exit, failing
# with a message, a private X server, waiting for windows and for processes to end. Every
# helper that starts something registers it for the cleanup at exit.
lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$lib_dir/../../.." && pwd)

cleanup_steps=()
run_cleanup() {
  local step
  for step in "${cleanup_steps[@]}"; do eval "$step" || true; done
}
trap run_cleanup EXIT
trap 'exit 1' INT TERM HUP

# fail MESSAGE...: says what failed (and what fail_details, if a test defines it, adds) and
# ends the test. It says so on the test's own standard error, also from a helper whose
# output is redirected into a log.
exec {test_stderr}>&2
fail() {
  echo "FAIL: $*" >&$test_stderr
  if declare -F fail_details >/dev/null; then fail_details >&$test_stderr; fi
  exit 1
}

# start_xvfb WxHxDEPTH: a private X server on a display it picks itself (no other server
# can take the same one); sets DISPLAY. It never resets, so the window manager's settings
# stay while clients come and go.
start_xvfb() {
  local ready
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
  local pid=$!
  cleanup_steps+=("kill $pid")
  local i
  for i in $(seq 300); do
    [ -s "$ready" ] && break
    kill -0 $pid 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
  done
  [ -s "$ready" ] || fail "Xvfb gave no display number"
  DISPLAY=:$(head -n 1 "$ready")
  export DISPLAY
  rm -f "$ready"
}

# start_window_manager: openbox on $DISPLAY, with settings of its own, ended at exit; returns
# once it manages the screen.
start_window_manager() {
  local settings i
  settings=$(mktemp -d)
  XDG_CONFIG_HOME=$settings XDG_CACHE_HOME=$settings openbox --sm-disable >"$settings/wm.log" 2>&1 &
  local pid=$!
  cleanup_steps+=("kill $pid 2>/dev/null" "rm -rf '$settings'")
  for i in $(seq 300); do
    kill -0 $pid 2>/dev/null || fail "openbox did not start: $(cat "$settings/wm.log")"
    wmctrl -m >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "openbox did not take the screen within 30 s: $(cat "$settings/wm.log")"
}

# wait_for_window NAME [SECONDS]: prints the id of the first window called exactly NAME.
wait_for_window() {
  local name=$1 limit=${2:-120} i id
  for ((i = 0; i < limit * 2; i++)); do
    id=$(xdotool search --name "^$name\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# wait_for_exit PID [SECONDS]: the status of a child process that is expected to end.
wait_for_exit() {
  local pid=$1 limit=${2:-60} i
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "process $pid did not end within $limit s"; }
  local status=0
  wait "$pid" || status=$?
  return $status
}
