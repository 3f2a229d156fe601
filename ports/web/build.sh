#!/usr/bin/env bash
# Builds demo-web, the intro as a web page, into BUILD/cross/web/page (BUILD defaults to
# build/): index.html, demo.js (the page's script), demo-web.js and demo-web.wasm (the
# program), and the three data files. Debian's emscripten compiles SDL 1.2, libmikmod and
# SDL_mixer 1.2 from Debian's sources (with our changes in ports/web/) and the
# program through ports/web/toolchain.cmake. The libraries are built once per build tree; later runs
# only rebuild the program and copy the page.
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
export CC=emcc CXX=em++ AR=emar RANLIB=emranlib
# configure takes a cross build for a Linux host: it compiles its tests without running
# them (under Node each would take a second), and SDL's configure knows no other host that
# fits. What a Linux host would add (threads, its joystick and audio drivers) is switched off
# or replaced below.
host=(--host=i686-pc-linux-gnu --build=x86_64-pc-linux-gnu)

# SDL: its dummy video driver (a 16-bit surface in memory) shown on the page's canvas, SDL_Delay
# as a sleep that hands the page back to the browser, the page's keys as SDL key events
# (sdl-web.patch), Web Audio as its audio driver (in place of the dummy one) and the
# page's first gamepad as joystick 0 (in place of the Linux joystick driver). No threads:
# a page runs one thing at a time. The console's fill of small rectangles (the same pixels)
# halves the frame's time in WebAssembly, where SDL's general fill is slow for tiles.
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
  CFLAGS="-O2"

# libmikmod as SDL_mixer plays it (no output driver of its own), mixing the same samples as on
# x86-64 (mikmod-wasm.patch: its 64-bit mixers, and their rounding, on wasm32 too).
prepare_web_mikmod() { patch -p1 -s <"$web_files/mikmod-wasm.patch"; }
prepare=prepare_web_mikmod prepare_inputs="$web_files/mikmod-wasm.patch" \
build_library libmikmod "$prefix" "$target/work" "${host[@]}" \
  --disable-shared --enable-static --disable-doc --disable-dl --disable-threads --disable-simd \
  --disable-alldrv --disable-raw --disable-wav --disable-aiff --disable-stdout --disable-pipe \
  CFLAGS="-O2"

# As on Windows: only the library, modules through libmikmod only.
make_targets="build build/libSDL_mixer.la" install_targets="install-hdrs install-lib" \
build_library sdl-mixer1.2 "$prefix" "$target/work" "${host[@]}" \
  --disable-shared --enable-static --disable-sdltest \
  --enable-music-mod --disable-music-mod-shared --disable-music-mod-modplug \
  --disable-music-midi --disable-music-ogg --disable-music-flac --disable-music-mp3 \
  --disable-music-cmd CFLAGS="-O2"
grep -q '^Requires.private:' "$prefix/lib/pkgconfig/SDL_mixer.pc" ||
  echo 'Requires.private: libmikmod' >>"$prefix/lib/pkgconfig/SDL_mixer.pc"

cmake -S "$root" -B "$target/demo" -DCMAKE_TOOLCHAIN_FILE="$root/ports/web/toolchain.cmake" \
  -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=web -DCMAKE_BUILD_TYPE=Release >"$target/demo-configure.log"
cmake --build "$target/demo" -j"$(nproc)"

# The page's folder. A file is written only when it changes: tests may be reading the folder
# while another test's build runs this script again.
page=$target/page
mkdir -p "$page"
for file in "$target/demo/demo-web.js" "$target/demo/demo-web.wasm" "$web_files/index.html" "$web_files/demo.js" \
            "$root/data/gfx.dat" "$root/data/hm.dat" "$root/data/music.dat"; do
  cmp -s "$file" "$page/$(basename "$file")" || cp "$file" "$page/"
done
echo "$page"
