#!/usr/bin/env bash
# Builds demo-handheld for ARM Linux as one static executable, BUILD/cross/arm/demo-handheld
# (BUILD defaults to build/): SDL 1.2 and libmikmod from Debian's sources with only what a
# handheld has (frame buffer and dummy video, OSS and silent audio, Linux joystick), then
# the program through cmake/arm-linux-gnueabi.cmake. The libraries are built once per
# build tree; later runs only rebuild the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
host=arm-linux-gnueabi
# shellcheck source=library.sh
source "$root/scripts/cross/library.sh"
enter_cross_target "$root" "$build" arm

# No dynamic loading: nothing is loaded at run time from a static executable.
build_library libsdl1.2 "$prefix" "$cross/arm/work" \
  --host=$host --disable-shared --enable-static --disable-rpath \
  --disable-loadso --disable-sdl-dlopen --disable-cdrom --disable-assembly \
  --disable-video-x11 --disable-dga --disable-video-dga --disable-video-directfb \
  --disable-video-opengl --disable-video-svga --disable-video-ggi --disable-video-aalib \
  --disable-video-caca --disable-video-ps3 --disable-video-ps2gs --disable-video-nanox \
  --disable-video-qtopia --disable-video-picogui --disable-video-wscons --disable-video-vgl \
  --disable-input-tslib --disable-pth \
  --enable-video-fbcon --enable-video-dummy \
  --enable-oss --enable-dummyaudio --disable-alsa --disable-pulseaudio --disable-esd \
  --disable-arts --disable-nas --disable-diskaudio

# Sound through OSS or none: no disk writers, which would leave a file in the working folder
# when there is no sound device.
build_library libmikmod "$prefix" "$cross/arm/work" \
  --host=$host --disable-shared --enable-static --disable-doc --disable-dl \
  --disable-alldrv --enable-oss --disable-raw --disable-wav --disable-aiff \
  --disable-stdout --disable-pipe --disable-sdl

cmake -S "$root" -B "$cross/arm/demo" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm-linux-gnueabi.cmake" \
  -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=handheld \
  -DCMAKE_BUILD_TYPE=Release >"$cross/arm/demo-configure.log"
cmake --build "$cross/arm/demo" -j"$(nproc)"

# For the tests, the same program with the frame probe linked in: a static program cannot
# have it preloaded, so the probe wraps SDL_Flip and SDL_PollEvent at link time.
demo=$cross/arm/demo
$host-g++ -std=c++17 -O2 -DDEMO_PROBE_WRAP $(pkg-config --cflags sdl) \
  -c "$root/tests/probe/probe.cpp" -o "$demo/probe-wrap.o"
$host-g++ -static -o "$demo/demo-handheld-probed" \
  "$demo/CMakeFiles/demo-handheld.dir/src/main.cpp.o" "$demo/probe-wrap.o" "$demo/libdemo_handheld_core.a" \
  -Wl,--wrap=SDL_Flip,--wrap=SDL_PollEvent $(pkg-config --static --libs sdl libmikmod) 2>&1 |
  { grep -v "statically linked applications requires at runtime\|in function .MD_DropPrivileges" || true; }
echo "$demo/demo-handheld"
