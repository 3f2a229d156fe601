#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds demo-desktop for today's Linux handhelds, aarch64 and armhf, against Debian 11's
# C library (glibc 2.31; the oldest firmware has 2.30 and needs nothing newer than what we
# link): BUILD/cross/portmaster/<arch>/demo/ (BUILD defaults to build/) holds demo-desktop,
# demo-desktop-probed and libs/libSDL-1.2.so.0. Per architecture: the sysroot unpacked from
# the .debs ports/portmaster/sysroot.txt pins, compiler wrappers that see only it, SDL 1.2 as
# a shared library (the program needs libSDL-1.2.so.0, which sdl12-compat provides on a
# device), libmikmod and SDL_mixer 1.2 static, then the program through
# ports/portmaster/toolchain.cmake with libstdc++ and libgcc linked in. Everything is built
# once per build tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
# shellcheck source=library.sh
source "$root/ports/library.sh"
enter_cross_target "$root" "$build" portmaster
port=$target
pins=$root/ports/portmaster/sysroot.txt
debs=$port/debs
base_path=$PATH

# fetch_sysroot DEBIAN_ARCH SYSROOT: the pinned .debs of DEBIAN_ARCH unpacked into SYSROOT,
# anew when the pins change. Each .deb is kept in $debs, taken from the source archive's
# third-party/ when there is one, else fetched from Debian's archive; its sha256 is checked
# and the first that differs stops the build. Absolute symbolic links (libm.so and the like)
# are made relative, so that they stay inside the sysroot.
fetch_sysroot() {
  local arch=$1 sysroot=$2 wanted package version sha256 path file found link to
  wanted=$(awk -v arch="$arch" '!/^#/ && $1 == arch' "$pins")
  [ -n "$wanted" ] || { echo "$pins pins nothing for $arch" >&2; return 1; }
  if [ -f "$sysroot/.pinned" ] && [ "$(cat "$sysroot/.pinned")" = "$wanted" ]; then
    return 0
  fi
  rm -rf "$sysroot"
  mkdir -p "$sysroot" "$debs"
  while read -r _ package version sha256 path; do
    file=$debs/$(basename "$path")
    if [ ! -f "$file" ]; then
      if [ -f "$root/third-party/$(basename "$path")" ]; then
        cp "$root/third-party/$(basename "$path")" "$file.part"
      else
        curl -fsS --retry 3 -o "$file.part" "http://deb.debian.org/debian/$path" ||
          { echo "$package $version ($arch): could not fetch $path" >&2; return 1; }
      fi
      mv "$file.part" "$file"
    fi
    found=$(sha256sum <"$file" | cut -d' ' -f1)
    if [ "$found" != "$sha256" ]; then
      rm -f "$file"
      echo "$package $version ($arch): $(basename "$path") has sha256 $found, $pins pins $sha256" >&2
      return 1
    fi
    dpkg-deb -x "$file" "$sysroot"
  done <<<"$wanted"
  while read -r link; do
    to=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$to")" "$link"
  done < <(find "$sysroot" -type l -lname '/*')
  echo "$wanted" >"$sysroot/.pinned"
}

# write_compilers HOST SYSROOT BIN: BIN/HOST-gcc and BIN/HOST-g++, Debian 12's cross compilers
# confined to SYSROOT: their own glibc headers and libraries (2.36, under /usr/HOST) come
# before a sysroot's in their search lists, so the wrappers name every folder themselves
# (-nostdinc, then the sysroot's libraries and start files ahead of the compiler's).
write_compilers() {
  local host=$1 sysroot=$2 bin=$3 gcc_include cxx_include compiler extra
  gcc_include=$("$host-gcc" -print-file-name=include)
  cxx_include=$(dirname "$gcc_include")/../../../../$host/include/c++/$("$host-gcc" -dumpversion)
  cxx_include=$(realpath "$cxx_include")
  mkdir -p "$bin"
  for compiler in gcc g++; do
    extra=""
    [ $compiler = gcc ] || extra="-isystem $cxx_include -isystem $cxx_include/$host -isystem $cxx_include/backward"
    cat >"$bin/$host-$compiler" <<WRAPPER
#!/bin/sh
exec /usr/bin/$host-$compiler --sysroot=$sysroot -nostdinc $extra \\
  -isystem $gcc_include -isystem $sysroot/usr/include/$host -isystem $sysroot/usr/include \\
  -B$sysroot/usr/lib/$host/ -L$sysroot/usr/lib/$host -L$sysroot/lib/$host \\
  -ffile-prefix-map=$sysroot=sysroot "\$@"
WRAPPER
    chmod +x "$bin/$host-$compiler"
  done
}

# SDL 1.2 and SDL_mixer predate aarch64: configure learns it from autotools-dev's scripts.
newer_config_scripts() {
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess build-scripts/
}
# SDL as the shared libSDL-1.2.so.0 the program is linked with: the dummy video and audio
# drivers, threads, nothing that needs headers outside the sysroot. On a device
# sdl12-compat takes its place, with the same interface and the same name.
sdl_shared_options=(
  --enable-shared --disable-static --disable-rpath --disable-assembly --disable-cdrom
  --enable-video-dummy --disable-video-x11 --disable-dga --disable-video-dga --disable-video-fbcon
  --disable-video-directfb --disable-video-opengl --disable-video-svga --disable-video-ggi
  --disable-video-aalib --disable-video-caca --disable-video-ps3 --disable-video-nanox
  --disable-video-qtopia --disable-video-picogui --disable-video-wscons --disable-video-vgl
  --disable-input-tslib --disable-oss --disable-alsa --disable-esd --disable-pulseaudio
  --disable-arts --disable-nas
)

# build_arch ARCH DEBIAN_ARCH HOST: everything of one architecture in $port/ARCH.
build_arch() {
  local arch=$1 debian_arch=$2 host=$3
  target=$port/$arch
  prefix=$target/prefix
  local sysroot=$target/sysroot bin=$target/bin
  fetch_sysroot "$debian_arch" "$sysroot"
  write_compilers "$host" "$sysroot" "$bin"
  export PATH="$prefix/bin:$bin:$base_path" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
  local toolchain_stamp
  toolchain_stamp=$(cat "$bin/$host-gcc" "$bin/$host-g++" "$sysroot/.pinned"; "$host-gcc" --version | head -n 1)

  local scripts="/usr/share/misc/config.sub /usr/share/misc/config.guess"
  prepare=newer_config_scripts prepare_inputs=$scripts \
    build_library libsdl1.2 "$prefix" "$target/work" --host="$host" "${sdl_shared_options[@]}"
  # libmikmod's own scripts know aarch64.
  prepare="" prepare_inputs="" mixer_prepare=newer_config_scripts mixer_prepare_inputs=$scripts \
    build_sdl_mixer "$target/work" --host="$host" CFLAGS=-O2

  mkdir -p "$target/demo/libs"
  cp -L "$prefix/lib/libSDL-1.2.so.0" "$target/demo/libs/"
  DEMO_PORTMASTER_HOST=$host DEMO_PORTMASTER_BIN=$bin \
    cmake -S "$repo" -B "$target/demo" -DCMAKE_TOOLCHAIN_FILE="$repo/ports/portmaster/toolchain.cmake" \
      -DDEMO_CROSS_PREFIX="$prefix" -DDEMO_PROGRAMS=desktop -DDEMO_PROBED=ON \
      -DCMAKE_BUILD_TYPE=Release >"$target/demo-configure.log"
  cmake --build "$target/demo" -j"$(nproc)"
  echo "$target/demo/demo-desktop"
}

build_arch aarch64 arm64 aarch64-linux-gnu
build_arch armhf armhf arm-linux-gnueabihf
