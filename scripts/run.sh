#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the intro and runs demo-desktop from data/.
# Classic SDL 1.2 never scales its 320 x 240 full screen: on a bigger monitor the picture
# is small in the middle, or the mode can't be set at all. When sdl12-compat is installed
# (scripts/packages/desktop-e2e.txt brings it), the intro runs on it instead, and it scales
# the picture up to the whole display. DEMO_CLASSIC_SDL=1 keeps classic SDL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
source "$root/scripts/sdl12-compat.sh"
if [ -z "${DEMO_CLASSIC_SDL:-}" ] && compat=$(sdl12_compat_dir); then
  export LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi
cd "$root/data"
exec "$root/build/demo-desktop"
