#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the intro and runs demo-desktop from data/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/data"
exec "$root/build/demo-desktop"
