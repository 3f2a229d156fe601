#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-desktop for today's Linux handhelds, aarch64 and armhf, built against Debian 11's glibc:
# every ELF file of each architecture is for its processor, asks for its loader, needs only
# what every firmware has (the C library's parts and libSDL-1.2.so.0) and no glibc symbol
# version newer than 2.30, the oldest firmware's; the highest it needs is printed. Each
# architecture's program then gets the proof of every port (prove_port) under qemu user mode
# on the sysroot's Debian 11 C library, with SDL's dummy drivers. The libSDL-1.2.so.0 it runs
# with is SDL 1.2's own, not sdl12-compat on the firmware's SDL2: sdl12-compat's source is
# not among those fetched yet, so the run on SDL2 is not shown here.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"

build_port portmaster
port=$build/cross/portmaster
allowed=" libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 libSDL-1.2.so.0 "

# check_elf FILE MACHINE LOADER: FILE is for MACHINE (readelf's name), asks for LOADER (a
# program; "" for a library), needs only $allowed and LOADER, and glibc 2.30 at most.
check_elf() {
  local file=$1 machine=$2 loader=$3 name needed newest
  name=${file#"$port/"}
  readelf -h "$file" | grep -q "Machine: *$machine\$" || fail "$name is not for $machine"
  if [ -n "$loader" ]; then
    readelf -l "$file" | grep -qF "[Requesting program interpreter: $loader]" ||
      fail "$name does not ask for the loader $loader"
  fi
  for needed in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    [[ $allowed == *" $needed "* || $needed == "$(basename "$loader")" ]] ||
      fail "$name needs $needed, which a firmware does not have"
  done
  newest=$(objdump -T "$file" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
  [ -n "$newest" ] || fail "$name needs no versioned glibc symbol: not linked against glibc?"
  echo "$name: $machine, needs glibc $newest at most"
  [ "$(printf '%s\n' "$newest" 2.30 | sort -V | tail -n 1)" = 2.30 ] ||
    fail "$name needs GLIBC_$newest, newer than the oldest firmware's 2.30"
}

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
# run_on_handheld PROGRAM: under qemu on the sysroot's C library, with the port's libraries.
run_on_handheld() {
  "$qemu" -L "$port/$arch/sysroot" -E LD_LIBRARY_PATH="$port/$arch/demo/libs" \
    -E SDL_VIDEODRIVER=dummy -E SDL_AUDIODRIVER=dummy "$port/$arch/demo/$1"
}

while read -r arch machine loader qemu; do
  for program in demo-desktop demo-desktop-probed; do
    check_elf "$port/$arch/demo/$program" "$machine" "$loader"
  done
  check_elf "$port/$arch/demo/libs/libSDL-1.2.so.0" "$machine" ""
  prove_port desktop "the $arch build" "$work/$arch" run_on_handheld
done <<'ARCHES'
aarch64 AArch64 /lib/ld-linux-aarch64.so.1 qemu-aarch64
armhf   ARM     /lib/ld-linux-armhf.so.3   qemu-arm
ARCHES
