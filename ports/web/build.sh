#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds demo-web, the intro as a web page, into BUILD/cross/web/page (BUILD defaults to
# build/): index.html, demo.js (the page's script), audio_worklet.js (its sound in secure
# pages), demo-web.js and demo-web.wasm (the program), the three data files, demo-disk.js
# (the wasm, the data files and the worklet's code again, for a page opened from disk) and
# the page's pictures. Debian's emscripten compiles SDL 1.2, libmikmod and SDL_mixer 1.2 from
# Debian's sources (with our changes in ports/web/) and the program through
# ports/web/toolchain.cmake. The libraries are built once per build tree; later runs only
# rebuild the program and copy the page.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
# shellcheck source=library.sh
source "$root/ports/library.sh"
enter_cross_target "$root" "$build" web
web_files=$root/ports/web

# emcc runs parts of itself on Node: they need Debian's Node modules (acorn), and Node's
# built-in fetch, which breaks emcc 3.1.6's own scripts, off.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
# emcc on the Python it is packaged for, not the first python3 on PATH (a version manager's
# shim there costs more than many a compile, and configure calls emcc hundreds of times).
export EMSDK_PYTHON=/usr/bin/python3
export CC=emcc CXX=em++ AR=emar RANLIB=emranlib
# configure takes a cross build for a Linux host: it compiles its tests without running
# them (under Node each would take a second), and SDL's configure knows no other host that
# fits. What a Linux host would add (threads, its joystick and audio drivers) is switched off
# or replaced below.
host=(--host=i686-pc-linux-gnu --build=x86_64-pc-linux-gnu)

# SDL: its dummy video driver (a 16-bit surface in memory) shown on the page's canvas, SDL_Delay
# as a sleep that hands the page back to the browser, the page's keys as SDL key events, files
# opened for reading served from a copy in memory (sdl-web.patch), Web Audio as its audio
# driver (in place of the dummy one) and the page's first gamepad as joystick 0 (in place of
# the Linux joystick driver). No threads: a page runs one thing at a time. The console's fill
# of small rectangles (the same pixels) halves the frame's time in WebAssembly, where SDL's
# general fill is slow for tiles. configure's check for setjmp crashes clang, whose
# WebAssembly back end refuses setjmp called through a cast; the check fails, as it should,
# and no crash report is left in the temporary folder.
sdl_files=("$web_files/sdl-web.patch" "$web_files/web_audio.c" "$web_files/web_joystick.c"
           "$root/ports/console/sdl-fill-small-rects.patch")
prepare_web_sdl() {
  patch -p1 -s <"${sdl_files[0]}"
  cp "${sdl_files[1]}" src/audio/dummy/SDL_dummyaudio.c
  cp "${sdl_files[2]}" src/joystick/linux/SDL_sysjoystick.c
  patch -p1 -s <"${sdl_files[3]}"
}
prepare=prepare_web_sdl prepare_inputs="${sdl_files[*]}" \
build_library libsdl1.2 "$prefix" "$target/work" "${host[@]}" "${sdl_static_single_thread_options[@]}" \
  --disable-video-fbcon --enable-video-dummy --enable-joystick \
  --enable-audio --disable-oss --disable-alsa --disable-esd --disable-pulseaudio --disable-arts \
  --disable-nas --disable-diskaudio --enable-dummyaudio \
  CFLAGS="-O2 -fno-crash-diagnostics"

# libmikmod and SDL_mixer as the desktop plays its music (library.sh), libmikmod mixing the
# same samples as on x86-64 (mikmod-wasm.patch: its 64-bit mixers, and their rounding, on
# wasm32 too).
prepare_web_mikmod() { patch -p1 -s <"$web_files/mikmod-wasm.patch"; }
prepare=prepare_web_mikmod prepare_inputs="$web_files/mikmod-wasm.patch" \
build_sdl_mixer "$target/work" "${host[@]}" CFLAGS="-O2"

cmake -S "$root" -B "$target/demo" -DCMAKE_TOOLCHAIN_FILE="$root/ports/web/toolchain.cmake" \
  -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=web -DCMAKE_BUILD_TYPE=Release >"$target/demo-configure.log"
cmake --build "$target/demo" -j"$(nproc)"

# The page's pictures: the intro's frame 1, drawn by its own code (tools/render_frames of the
# host build in BUILD, built here when missing), as the poster before the start and the preview
# for shared links, and the program's icon (ports/web/page_pictures.py).
pictures=$target/pictures
[ -x "$build/tools/render_frames" ] || cmake --build "$build" --target render_frames >/dev/null ||
  { echo "the page's pictures need tools/render_frames: configure $build with scripts/build.sh first" >&2; exit 1; }
"$build/tools/render_frames" "$root/data" "$pictures" 1
python3 "$web_files/page_pictures.py" "$pictures/frame_00001.png" "$root/ports/windows/demo.ico" "$pictures"

# What a page opened from disk loads in place of the files it cannot fetch: the program's
# wasm, the data files and the worklet's code in one script (ports/web/disk_script.py).
python3 "$web_files/disk_script.py" "$target/demo-disk.js" "$web_files/audio_worklet.js" "$target/demo/demo-web.wasm" \
  "$root/data/gfx.dat" "$root/data/hm.dat" "$root/data/music.dat"

# The page's folder. A file is written only when it changes: tests may be reading the folder
# while another test's build runs this script again.
page=$target/page
mkdir -p "$page"
for file in "$target/demo/demo-web.js" "$target/demo/demo-web.wasm" "$web_files/index.html" "$web_files/demo.js" \
            "$web_files/audio_worklet.js" "$target/demo-disk.js" "$pictures"/{poster.png,preview.png,favicon.ico,icon-192.png} \
            "$root/data/gfx.dat" "$root/data/hm.dat" "$root/data/music.dat"; do
  cmp -s "$file" "$page/$(basename "$file")" || cp "$file" "$page/"
done
echo "$page"
