#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds demo-desktop for Windows (x86-64) with MinGW-w64 as one static GUI executable,
# BUILD/cross/windows/demo/demo-desktop.exe (BUILD defaults to build/): SDL 1.2, libmikmod
# and SDL_mixer 1.2 (modules through libmikmod only) from Debian's sources, then the program
# through ports/windows/toolchain.cmake. The libraries are built once per build tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
host=x86_64-w64-mingw32
# shellcheck source=library.sh
source "$root/ports/library.sh"
enter_cross_target "$root" "$build" windows

# A full screen that keeps the desktop's mode and shows the surface scaled up, crisp, inside
# black bars (the patch's header says how).
windows_sdl_patch=$root/ports/windows/sdl-windib-scaled-fullscreen.patch
prepare_windows_sdl() {
  patch -p1 -s <"$windows_sdl_patch"
}
prepare=prepare_windows_sdl prepare_inputs="$windows_sdl_patch" \
build_library libsdl1.2 "$prefix" "$target/work" \
  --host=$host --disable-shared --enable-static --disable-rpath --disable-assembly

# Without MIKMOD_STATIC its header declares every function as imported from a DLL.
build_sdl_mixer "$target/work" --host=$host CFLAGS="-O2 -DMIKMOD_STATIC"
# What the static libmikmod links: the pkg-config file names what the shared one does.
sed -i 's/^Libs.private:.*/Libs.private: -lwinmm -lm/' "$prefix/lib/pkgconfig/libmikmod.pc"

# demo-desktop.exe and, for the tests, demo-desktop-probed.exe: the same program with the
# test probe linked in, which dumps frames and can hold one on screen.
cmake -S "$root" -B "$target/demo" \
  -DCMAKE_TOOLCHAIN_FILE="$root/ports/windows/toolchain.cmake" \
  -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=desktop -DDEMO_PROBED=ON \
  -DCMAKE_BUILD_TYPE=Release >"$target/demo-configure.log"
cmake --build "$target/demo" -j"$(nproc)"
echo "$target/demo/demo-desktop.exe"
