#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The Linux archive's program (scripts/package.sh runs this: FOLDER BUILD, after the Debian
# package): the Debian package's demo-desktop, started from its own folder by run.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../ports.sh"
deb=$DEMO_OUT/$(port_package debian "$DEMO_VERSION")
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/lib/games/hoarlight/demo-desktop >"$1/demo-desktop"
chmod 755 "$1/demo-desktop"
install -m 755 "$here/run.sh" "$1/run.sh"
