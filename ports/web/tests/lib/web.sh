# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by the web build's tests, after session.sh: a static file server as the README
# suggests (python3 -m http.server), on 127.0.0.1 only.

# start_web_server DIR: serves DIR on a port the server picks itself; sets web_url to its
# address (ending in /).
start_web_server() {
  local log
  log=$(mktemp)
  cleanup_steps+=("rm -f '$log'")
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$log" 2>&1 &
  local pid=$! i port=""
  cleanup_steps+=("kill $pid")
  for ((i = 0; i < 100; i++)); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$log")
    [ -n "$port" ] && break
    kill -0 $pid 2>/dev/null || fail "the web server did not start: $(cat "$log")"
    sleep 0.1
  done
  [ -n "$port" ] || fail "the web server named no port: $(cat "$log")"
  web_url=http://127.0.0.1:$port/
}
