#!/usr/bin/env bash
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
build_library libsdl1.2 "$prefix" "$cross/windows/work" \
  --host=$host --disable-shared --enable-static --disable-rpath --disable-assembly

# Without MIKMOD_STATIC its header declares every function as imported from a DLL. The mixer
# brings its own output driver: none of libmikmod's is needed.
build_library libmikmod "$prefix" "$cross/windows/work" \
  --host=$host --disable-shared --enable-static --disable-doc --disable-dl --disable-threads \
  --disable-alldrv --disable-raw --disable-wav --disable-aiff --disable-stdout --disable-pipe \
  CFLAGS="-O2 -DMIKMOD_STATIC"

# Only the library: the mixer's own demo programs are not needed.
make_targets="build build/libSDL_mixer.la" install_targets="install-hdrs install-lib" \
build_library sdl-mixer1.2 "$prefix" "$cross/windows/work" \
  --host=$host --disable-shared --enable-static --disable-sdltest \
  --enable-music-mod --disable-music-mod-shared --disable-music-mod-modplug \
  --disable-music-midi --disable-music-ogg --disable-music-flac --disable-music-mp3 \
  --disable-music-cmd CFLAGS="-O2 -DMIKMOD_STATIC"

# The pkg-config files describe shared libraries; the static ones need what they link too.
sed -i 's/^Libs.private:.*/Libs.private: -lwinmm -lm/' "$prefix/lib/pkgconfig/libmikmod.pc"
grep -q '^Requires.private:' "$prefix/lib/pkgconfig/SDL_mixer.pc" ||
  echo 'Requires.private: libmikmod' >>"$prefix/lib/pkgconfig/SDL_mixer.pc"

cmake -S "$root" -B "$cross/windows/demo" \
  -DCMAKE_TOOLCHAIN_FILE="$root/ports/windows/toolchain.cmake" \
  -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=desktop \
  -DCMAKE_BUILD_TYPE=Release >"$cross/windows/demo-configure.log"
cmake --build "$cross/windows/demo" -j"$(nproc)"

# For the tests, demo-desktop-probed.exe: the same program with the test probe linked in
# (see build_console_program in library.sh), which dumps frames and can hold one on screen.
demo=$cross/windows/demo
$host-g++ -std=c++17 -O2 -DDEMO_PROBE_WRAP $(pkg-config --cflags sdl) \
  -c "$root/tests/probe/probe.cpp" -o "$demo/probe-wrap.o"
$host-g++ -static -mwindows -o "$demo/demo-desktop-probed.exe" \
  "$demo/CMakeFiles/demo-desktop.dir/src/main.cpp.obj" "$demo/CMakeFiles/demo-desktop.dir/windows/demo.rc.res" \
  "$demo/probe-wrap.o" "$demo/libdemo_desktop_core.a" \
  -Wl,--wrap=SDL_Flip,--wrap=SDL_PollEvent $(pkg-config --static --libs SDL_mixer) -lpthread
echo "$demo/demo-desktop.exe"
