#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds demo-handheld for ARM Linux as one static executable, BUILD/cross/armv5te/demo/demo-handheld
# (BUILD defaults to build/): SDL 1.2 and libmikmod from Debian's sources in the console's
# configuration (library.sh), then the program through ports/armv5te/toolchain.cmake, and
# demo-handheld-probed for the tests. The libraries are built once per build tree; later
# runs only rebuild the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
host=arm-linux-gnueabi
# shellcheck source=library.sh
source "$root/ports/library.sh"
enter_cross_target "$root" "$build" armv5te
build_handheld_programs "$root/ports/armv5te/toolchain.cmake" --host=$host
