#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The music check where long has 32 bits: its cases of 32-bit lengths and offsets of 2^31
# and more (ports/console/tests/lib/music_check_cases.cpp), built with the console's
# compiler and run under qemu-arm on an ARMv4T core, must give the answers of the native
# build, word for word. The native unit tests cannot see a field read into a long: there
# long has 64 bits.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"
cases=$here/lib/music_check_cases.cpp
src=$repo_root/src

# Brings the console's compilers up to date (at once with cross_console, its own log).
build_port console "$build" "$build/cross-music-check-build.log"
prefix=$build/cross/console/prefix

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

g++ -std=c++98 -O2 -Wall -I"$src" $(pkg-config --cflags sdl) "$cases" "$src/music_check.cpp" -o "$work/native"
PATH="$prefix/bin:$PATH" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= \
  sh -c 'console-g++ -std=c++98 -O2 -Wall -I"$2" $(pkg-config --cflags sdl) "$0" "$2/music_check.cpp" -o "$1"' \
  "$cases" "$work/console" "$src"

"$work/native" >"$work/native.txt" || fail "the native build answers wrongly: $(grep WRONG "$work/native.txt")"
qemu-arm -cpu ti925t "$work/console" >"$work/console.txt" ||
  fail "the console build answers wrongly: $(grep WRONG "$work/console.txt")"
cmp -s "$work/native.txt" "$work/console.txt" ||
  fail "the console build answers otherwise than the native one: $(diff "$work/native.txt" "$work/console.txt")"
echo "music check: $(wc -l <"$work/native.txt") cases of 32-bit fields answered alike natively and on ARMv4T"
