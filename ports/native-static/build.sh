#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds demo-handheld for this machine (x86-64 Linux) as the console has it: one static
# executable on SDL 1.2 and libmikmod from Debian's sources in the console's configuration
# (library.sh), so that its start-up and frames can be measured here beside the program on
# Debian's shared libraries. Into BUILD/cross/native-static/demo (BUILD defaults to build/):
# demo-handheld, demo-handheld-probed (the test probe linked in) and, where valgrind's headers
# are installed, the benchmark driver tools/bench_frames_handheld. The libraries are built
# once per build tree; later runs only rebuild the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
# shellcheck source=library.sh
source "$root/ports/library.sh"
enter_cross_target "$root" "$build" native-static

# The tests are not built: they need GoogleTest, which is not in the prefix. Debug
# information (no change to the code) lets the benchmark tell our functions from the
# libraries' in the one executable.
cmake_options=(-DDEMO_TESTS=OFF -DDEMO_TOOLS=ON -DCMAKE_CXX_FLAGS=-g)
build_targets=()
if [ -f /usr/include/valgrind/callgrind.h ]; then
  build_targets=(bench_frames_handheld)
fi
build_handheld_programs "$root/ports/native-static/toolchain.cmake"
