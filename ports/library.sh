# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by the cross build scripts: the set-up of one target's folders, building one
# autotools library from the unpacked Debian sources into a prefix, once per build tree, the
# handheld program in the console's configuration, and SDL_mixer as the desktop program plays
# its music.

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

# applied_stamp SOURCE_NAME: what a library built from SOURCE_NAME is made of besides its
# build's own options: the source as fetched (its pinned version and hashes), the prepare
# command (a function's text) and the sha256 of each file it takes (prepare_inputs).
applied_stamp() {
  cat "$sources/$1.stamp"
  if [ -n "${prepare:-}" ]; then
    declare -f "$prepare" || echo "$prepare"
  fi
  local input
  for input in ${prepare_inputs:-}; do
    echo "$(sha256sum <"$input" | cut -d' ' -f1) $(basename "$input")"
  done
}

# copy_sources SOURCE_NAME DEST: a fresh copy of the unpacked sources, under a shared hold of
# the lock that fetch-sources.sh takes to replace them.
copy_sources() {
  rm -rf "${2:?}"
  (flock -s 8 && cp -a "$sources/$1/tree" "$2") 8<"$sources/.lock"
}

# prefix_map_options WORK_DIR PREFIX: the compiler options that write these two folders as
# "work" and "prefix" wherever a path is recorded.
prefix_map_options() {
  echo "-ffile-prefix-map=$1=work -ffile-prefix-map=$2=prefix"
}

# SDL's configure writes its compile rules with the headers each source includes, found by a
# shell walk of the includes that takes longer than compiling SDL. A library is built once,
# from a fresh copy, so the rules are written without them: the same commands, the same bytes.
sdl_rules_without_headers() {
  sed -i 's/^:>\${output}\.new$/search_deps() { :; }\n&/' build-scripts/makedep.sh
  grep -qx 'search_deps() { :; }' build-scripts/makedep.sh
}

# build_library SOURCE_NAME PREFIX WORK_DIR CONFIGURE_ARGUMENTS...
# SOURCE_NAME is the Debian source package fetched by fetch-sources.sh into $sources.
# make_targets and install_targets, when set, replace make's default goal and "install";
# prepare, when set, is a command run in the copied sources before configure, and the
# files it takes are prepare_inputs. A stamp in PREFIX records all of these, the source
# (applied_stamp) and toolchain_stamp (what the compilers are, when they are ours): a change
# of any rebuilds the library from a fresh copy of the sources. The debug information names
# WORK_DIR and PREFIX as "work" and "prefix" (prefix_map_options): a library is the same bytes
# in any build tree, and so is a program's build-id, which sums up the debug information.
build_library() {
  local name=$1 prefix=$2 work=$3
  shift 3
  local stamp="$prefix/.built-$name" wanted quick=""
  [ "$name" != libsdl1.2 ] || quick=sdl_rules_without_headers
  wanted=$(echo "configure $*"
           echo "make ${make_targets:-}; install ${install_targets:-install}"
           applied_stamp "$name"
           [ -z "$quick" ] || declare -f "$quick"
           echo "${toolchain_stamp:-}"
           echo "paths mapped to work and prefix")
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  echo "building $name into $prefix (log: $work/$name.log)"
  rm -f "$stamp"
  mkdir -p "$work" "$prefix"
  copy_sources "$name" "$work/$name"
  [ -z "${prepare:-}" ] || (cd "$work/$name" && $prepare)
  [ -z "$quick" ] || (cd "$work/$name" && $quick)
  local started=$SECONDS
  # configure, the makefiles and libtool run on dash, not on the bash that libtool's checks
  # would have configure restart on: their thousands of subshells start faster on this
  # machine, and the libraries are the same bytes.
  if ! (cd "$work/$name" && export CPPFLAGS="${CPPFLAGS:+$CPPFLAGS }$(prefix_map_options "$work" "$prefix")" &&
           CONFIG_SHELL=/bin/dash /bin/dash ./configure --prefix="$prefix" "$@" && make -j"$(nproc)" ${make_targets:-} &&
           make ${install_targets:-install}) \
      >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log" >&2
    echo "building $name failed; whole log: $work/$name.log" >&2
    return 1
  fi
  echo "built $name in $((SECONDS - started)) s"
  echo "$wanted" >"$stamp"
}

# libmikmod static with no output driver but its no-sound one (always there) and no disk
# writers, which would leave a file in the working folder when there is no sound device.
mikmod_static_options=(
  --disable-shared --enable-static --disable-doc --disable-dl --disable-threads --disable-simd
  --disable-alldrv --disable-raw --disable-wav --disable-aiff --disable-stdout --disable-pipe
)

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

# The console's: sound through OSS or none (the no-sound driver is what MikMod_Init picks when
# there is no OSS device).
console_mikmod_options=("${mikmod_static_options[@]}" --enable-oss --disable-sdl)

# build_handheld_programs TOOLCHAIN [CONFIGURE_ARGUMENTS...]: after enter_cross_target, the
# console's libraries into $prefix (CONFIGURE_ARGUMENTS first, e.g. --host), then through the
# cmake toolchain file TOOLCHAIN into $target/demo demo-handheld and demo-handheld-probed, the
# same program with the test probe linked in (DEMO_PROBED). cmake_options and build_targets,
# when set, add cmake arguments and targets to build.
build_handheld_programs() {
  local toolchain=$1
  shift
  prepare=prepare_console_sdl prepare_inputs="${console_sdl_files[*]}" \
    build_library libsdl1.2 "$prefix" "$target/work" "$@" "${console_sdl_options[@]}"
  build_library libmikmod "$prefix" "$target/work" "$@" "${console_mikmod_options[@]}"

  local demo=$target/demo
  cmake -S "$repo" -B "$demo" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=handheld -DDEMO_PROBED=ON -DCMAKE_BUILD_TYPE=Release \
    ${cmake_options[@]+"${cmake_options[@]}"} >"$target/demo-configure.log"
  cmake --build "$demo" -j"$(nproc)" --target demo-handheld demo-handheld-probed \
    ${build_targets[@]+"${build_targets[@]}"}
  echo "$demo/demo-handheld"
}

# build_sdl_mixer WORK_DIR CONFIGURE_ARGUMENTS...: after SDL, libmikmod and SDL_mixer 1.2 into
# $prefix as the desktop program plays its music (Windows, the web page): static, modules
# through libmikmod only, which needs no output driver of its own (the mixer brings its own),
# and only the mixer's library, not its demo programs. CONFIGURE_ARGUMENTS (the host, CFLAGS)
# go to both; prepare and prepare_inputs, when set, to libmikmod; mixer_prepare and
# mixer_prepare_inputs to SDL_mixer.
sdl_mixer_options=(
  --disable-shared --enable-static --disable-sdltest
  --enable-music-mod --disable-music-mod-shared --disable-music-mod-modplug
  --disable-music-midi --disable-music-ogg --disable-music-flac --disable-music-mp3
  --disable-music-cmd
)
build_sdl_mixer() {
  local work=$1
  shift
  build_library libmikmod "$prefix" "$work" "$@" "${mikmod_static_options[@]}"
  prepare=${mixer_prepare:-} prepare_inputs=${mixer_prepare_inputs:-} make_targets="build build/libSDL_mixer.la" \
    install_targets="install-hdrs install-lib" \
    build_library sdl-mixer1.2 "$prefix" "$work" "$@" "${sdl_mixer_options[@]}"
  # The pkg-config file describes the shared library; the static one needs libmikmod too.
  grep -q '^Requires.private:' "$prefix/lib/pkgconfig/SDL_mixer.pc" ||
    echo 'Requires.private: libmikmod' >>"$prefix/lib/pkgconfig/SDL_mixer.pc"
}
