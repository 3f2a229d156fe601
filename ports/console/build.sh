#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds demo-handheld for the console itself into BUILD/cross/console/demo (BUILD defaults
# to build/): one static executable for an ARMv4T core (the console's ARM920T) that makes its
# system calls the old ARM way and only those a 2.4-series kernel has. All from Debian's
# packages: the ARM cross compiler with -march=armv4t and the old ABI (apcs-gnu), the ARMv4T
# libgcc of gcc-arm-none-eabi, dietlibc as the C library (glibc wants ARMv5TE and a 3.2
# kernel), then SDL 1.2 and libmikmod in the console's configuration (library.sh) and the
# program. Beside demo-handheld, demo-handheld-probed for the tests. The toolchain and
# libraries are built once per build tree; later runs only rebuild the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
# shellcheck source=library.sh
source "$root/ports/library.sh"
enter_cross_target "$root" "$build" console

# What every object of the console's program is compiled for. -mabi=apcs-gnu leaves
# __ARM_EABI__ undefined, so dietlibc takes its old-ABI system calls (swi 0x900000 + N).
arch_flags="-march=armv4t -marm -mabi=apcs-gnu -mfloat-abi=soft -fno-stack-protector -fno-pie"
diet=$prefix/diet
libgcc=$(arm-none-eabi-gcc -print-libgcc-file-name)  # its default multilib is ARMv4T

# dietlibc without what needs a newer kernel or core: no TLS (set_tls), no stack protector
# (its guard set-up), no threads. Run in a fresh copy of its sources.
prepare_dietlibc() {
  sed -i -E 's@^#define (WANT_TLS|WANT_SSP|WANT_SYSENTER|WANT_VALGRIND_SUPPORT|WANT_THREAD_SAFE)$@/* & */@' \
    dietfeatures.h
  # In strict C++ (-std=c++98) its headers would define inline away, turning every inline
  # function into a duplicate definition.
  sed -i 's@^#if defined(__STRICT_ANSI__) && __STDC_VERSION__@#if defined(__STRICT_ANSI__) \&\& !defined(__cplusplus) \&\& __STDC_VERSION__@' \
    include/sys/cdefs.h
  grep -q '!defined(__cplusplus) && __STDC_VERSION__' include/sys/cdefs.h
  # The old-ABI table of argument counts lacks the two newest calls.
  printf '#define __ARGS_getrandom 0\n#define __ARGS_memfd_create 0\n' >>arm/syscalls.h
}

# Its stamp records the source, the edits above and the flags, as build_library's does.
build_dietlibc() {
  local stamp=$diet/.built wanted
  wanted=$(prepare=prepare_dietlibc applied_stamp dietlibc; echo "$arch_flags"; echo "paths mapped to work")
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && return 0
  echo "building dietlibc into $diet (log: $target/work/dietlibc.log)"
  local work=$target/work/dietlibc
  rm -rf "$diet"
  mkdir -p "$target/work" "$diet/lib"
  copy_sources dietlibc "$work"
  (cd "$work" && prepare_dietlibc)
  if ! (cd "$work" && make -j"$(nproc)" ARCH=arm CROSS=arm-linux-gnueabi- \
          EXTRACFLAGS="$arch_flags $(prefix_map_options "$work" "$diet")" \
          bin-arm/start.o bin-arm/dietlibc.a bin-arm/libm.a) >"$target/work/dietlibc.log" 2>&1; then
    tail -n 40 "$target/work/dietlibc.log" >&2
    echo "building dietlibc failed" >&2
    return 1
  fi
  cp "$work"/bin-arm/{start.o,dietlibc.a,libm.a} "$diet/lib/"
  cp -a "$work/include" "$diet/include"
  # Kernel headers that dietlibc lacks and SDL's frame buffer and joystick need (linux/fb.h,
  # linux/joystick.h), searched after dietlibc's own: Debian's armel kernel headers.
  mkdir -p "$diet/kernel-include"
  local folder
  for folder in linux asm asm-generic mtd sound video; do
    ln -sfn "/usr/arm-linux-gnueabi/include/$folder" "$diet/kernel-include/$folder"
  done
  echo "$wanted" >"$stamp"
}

# console-gcc and console-g++: the cross compiler with the console's flags and headers; a
# link adds dietlibc's start code, our runtime (libconsole.a), dietlibc and libgcc.
write_compilers() {
  local language
  for language in gcc g++; do
    local extra=""
    [ $language = g++ ] && extra="-nostdinc++ -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit"
    cat >"$prefix/bin/console-$language" <<WRAPPER
#!/bin/sh
# Written by ports/console/build.sh.
compile="$arch_flags $extra -nostdinc -isystem $diet/include -isystem $diet/kernel-include -D__dietlibc__"
for argument; do
  case \$argument in
    -c|-S|-E|-M|-MM|--version|-dump*|-print-*) exec arm-linux-gnueabi-$language \$compile "\$@" ;;
  esac
done
exec arm-linux-gnueabi-$language \$compile -static -nostdlib -no-pie -Wl,--no-warn-mismatch \\
  -Wl,-z,noexecstack -Wl,--wrap=main -L$diet/lib $diet/lib/start.o "\$@" \\
  $diet/lib/libconsole.a $diet/lib/dietlibc.a $libgcc $diet/lib/dietlibc.a
WRAPPER
    chmod +x "$prefix/bin/console-$language"
  done
}

# libconsole.a: glibc's rand() sequence (the snowfall's) and the C++ runtime's few parts.
# Built here rather than by the program's CMake build: the wrappers link it into everything,
# the libraries' configure tests included.
build_console_runtime() {
  local work=$target/work/runtime library=$diet/lib/libconsole.a
  # Kept while it is newer than what goes into it (this script writes the compilers' flags),
  # so that an unchanged runtime does not relink the programs.
  local input fresh=1
  for input in "$root/ports/glibc_rand.c" "$root/ports/glibc_rand.h" \
               "$root/ports/console/cxx_runtime.cpp" "$diet/.built" "$root/ports/console/build.sh"; do
    [ "$library" -nt "$input" ] || fresh=0
  done
  [ $fresh = 1 ] && return 0
  mkdir -p "$work"
  console-gcc -O2 -Wall -c "$root/ports/glibc_rand.c" -o "$work/glibc_rand.o"
  console-g++ -O2 -Wall -c "$root/ports/console/cxx_runtime.cpp" -o "$work/cxx_runtime.o"
  rm -f "$library"
  arm-linux-gnueabi-ar rcs "$library" "$work/glibc_rand.o" "$work/cxx_runtime.o"
}

mkdir -p "$prefix/bin"
build_dietlibc
write_compilers
build_console_runtime

# SDL and libmikmod are built against this dietlibc through these wrappers: a change of
# either rebuilds them.
toolchain_stamp=$(cat "$diet/.built" "$prefix/bin/console-gcc" "$prefix/bin/console-g++" | sha256sum)
export CC=console-gcc CXX=console-g++
build_handheld_programs "$root/ports/console/toolchain.cmake" --host=arm-unknown-linux-gnu
