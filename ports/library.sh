# Sourced by the cross build scripts: the set-up of one target's folders, building one
# autotools library from the unpacked Debian sources into a prefix, once per build tree, and
# the handheld program in the console's configuration.

# enter_cross_target ROOT BUILD TARGET: sets repo (ROOT), cross, target (BUILD/cross/TARGET),
# prefix and sources, fetches the sources, takes the target's lock (one build of it at a time) and points PATH
# and pkg-config at the target's prefix first, so the host's -config scripts are not found.
enter_cross_target() {
  repo=$1
  cross=$2/cross
  target=$cross/$3
  prefix=$target/prefix
  sources=$cross/src
  "$1/ports/fetch-sources.sh" "$sources"
  mkdir -p "$target"
  exec 9>"$target/.lock"
  flock 9
  export PATH="$prefix/bin:$PATH"
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
  export PKG_CONFIG_PATH=""
}

# build_library SOURCE_NAME PREFIX WORK_DIR CONFIGURE_ARGUMENTS...
# SOURCE_NAME is the Debian source package fetched by fetch-sources.sh into $sources.
# A stamp in PREFIX records the arguments; a change of them rebuilds the library.
# make_targets and install_targets, when set, replace make's default goal and "install";
# prepare, when set, is a command run in the copied sources before configure, and the
# files it takes (prepare_inputs) are part of the stamp.
build_library() {
  local name=$1 prefix=$2 work=$3
  shift 3
  local inputs=""
  [ -z "${prepare_inputs:-}" ] || inputs=$(cat ${prepare_inputs} | md5sum)
  local stamp="$prefix/.built-$name" wanted="$* ${make_targets:-} ${install_targets:-} ${inputs}"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  echo "building $name into $prefix (log: $work/$name.log)"
  rm -rf "${work:?}/$name"
  mkdir -p "$work" "$prefix"
  cp -a "$sources/$name/tree" "$work/$name"
  [ -z "${prepare:-}" ] || (cd "$work/$name" && $prepare)
  local started=$SECONDS
  if ! (cd "$work/$name" && ./configure --prefix="$prefix" "$@" && make -j"$(nproc)" ${make_targets:-} &&
                                 make ${install_targets:-install}) \
      >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log" >&2
    echo "building $name failed; whole log: $work/$name.log" >&2
    return 1
  fi
  echo "built $name in $((SECONDS - started)) s"
  echo "$wanted" >"$stamp"
}

# The console's configuration: SDL 1.2 and libmikmod with only what a handheld has, static.
# The console's build, the ARM one and the native one (the same libraries measured on this
# machine) share it. SDL: frame buffer and dummy video, the joystick; no dynamic loading,
# since nothing is loaded at run time into a static executable; no threads, so no audio
# (the handheld's sound is libmikmod's) and no clock_gettime: the console's 2.4 kernel
# has neither futexes nor that call.
# SDL as one static library with no thread, no desktop back end and nothing loaded at run
# time: what the console's configuration and the web page have in common.
sdl_static_single_thread_options=(
  --disable-shared --enable-static --disable-rpath
  --disable-loadso --disable-sdl-dlopen --disable-cdrom --disable-assembly
  --disable-threads --disable-pthreads --disable-pth --disable-clock_gettime --disable-input-events
  --disable-video-x11 --disable-dga --disable-video-dga --disable-video-directfb
  --disable-video-opengl --disable-video-svga --disable-video-ggi --disable-video-aalib
  --disable-video-caca --disable-video-ps3 --disable-video-ps2gs --disable-video-nanox
  --disable-video-qtopia --disable-video-picogui --disable-video-wscons --disable-video-vgl
  --disable-input-tslib
)
console_sdl_options=(
  "${sdl_static_single_thread_options[@]}"
  --enable-video-fbcon --enable-video-dummy --enable-joystick --disable-audio
)
# The console's SDL port, as far as the picture and the controls go: its controls as
# joystick 0 with 18 buttons, read from /dev/GPIO (in place of the Linux joystick driver),
# a frame buffer driver that starts without a console terminal or mouse (the console has
# neither), and a fill of small rectangles that costs what their pixels cost (the
# landscape's thousands of tiles a frame are most of the console's frame).
console_files=$(cd "$(dirname "${BASH_SOURCE[0]}")/console" && pwd)
console_sdl_files=("$console_files/gp2x_joystick.c" "$console_files/sdl-fbcon-without-terminal.patch"
                   "$console_files/sdl-fill-small-rects.patch")
prepare_console_sdl() {
  cp "${console_sdl_files[0]}" src/joystick/linux/SDL_sysjoystick.c
  patch -p1 -s <"${console_sdl_files[1]}"
  patch -p1 -s <"${console_sdl_files[2]}"
}

# libmikmod: sound through OSS or none (its no-sound driver is always there, and is what
# MikMod_Init picks when there is no OSS device); no disk writers, which would leave a file in
# the working folder when there is no sound device.
console_mikmod_options=(
  --disable-shared --enable-static --disable-doc --disable-dl --disable-threads --disable-simd
  --disable-alldrv --enable-oss --disable-raw --disable-wav --disable-aiff
  --disable-stdout --disable-pipe --disable-sdl
)

# build_console_program TOOLCHAIN CXX [CONFIGURE_ARGUMENTS...]: after enter_cross_target,
# the console's libraries into $prefix (CONFIGURE_ARGUMENTS first, e.g. --host), then
# demo-handheld through the cmake toolchain file TOOLCHAIN into $target/demo, and beside it
# demo-handheld-probed: the same program with the test probe linked in (CXX compiles and links
# it). A static program cannot have the probe preloaded, so it wraps SDL_Flip and
# SDL_PollEvent at link time. cmake_options and build_targets, when set, add cmake arguments
# and targets to build; probe_options, compiler options for the probe.
build_console_program() {
  local toolchain=$1 cxx=$2
  shift 2
  prepare=prepare_console_sdl prepare_inputs="${console_sdl_files[*]}" \
    build_library libsdl1.2 "$prefix" "$target/work" "$@" "${console_sdl_options[@]}"
  build_library libmikmod "$prefix" "$target/work" "$@" "${console_mikmod_options[@]}"

  local demo=$target/demo
  cmake -S "$repo" -B "$demo" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=handheld -DCMAKE_BUILD_TYPE=Release \
    ${cmake_options[@]+"${cmake_options[@]}"} >"$target/demo-configure.log"
  cmake --build "$demo" -j"$(nproc)" --target demo-handheld ${build_targets[@]+"${build_targets[@]}"}

  "$cxx" -std=c++17 -O2 -DDEMO_PROBE_WRAP ${probe_options[@]+"${probe_options[@]}"} $(pkg-config --cflags sdl) \
    -c "$repo/tests/probe/probe.cpp" -o "$demo/probe-wrap.o"
  "$cxx" -static -o "$demo/demo-handheld-probed" \
    "$demo/CMakeFiles/demo-handheld.dir/src/main.cpp.o" "$demo/probe-wrap.o" "$demo/libdemo_handheld_core.a" \
    -Wl,--wrap=SDL_Flip,--wrap=SDL_PollEvent $(pkg-config --static --libs sdl libmikmod) 2>&1 |
    { grep -v "statically linked applications requires at runtime\|in function .MD_DropPrivileges" || true; }
  echo "$demo/demo-handheld"
}
