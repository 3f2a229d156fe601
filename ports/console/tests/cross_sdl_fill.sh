#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The fill of small rectangles that the console's SDL has of ours
# (ports/console/sdl-fill-small-rects.patch) against SDL's own: the same cases
# (ports/console/tests/lib/sdl_fill_cases.c) on Debian's SDL, on ours natively (the static build in
# the console's configuration) and on ours in the console's program under qemu-arm on an
# ARMv4T core must give the same return values and the same bytes, with nothing written
# around the surfaces.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"
cases=$here/lib/sdl_fill_cases.c

# Its own logs: cross_console builds the console's program at the same time.
for target in native-static console; do
  build_port $target "$build" "$build/cross-sdl-fill-$target.log"
done

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

# with_prefix TARGET COMMAND...: COMMAND with pkg-config looking at TARGET's prefix only.
with_prefix() {
  local prefix=$build/cross/$1/prefix
  shift
  PATH="$prefix/bin:$PATH" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= "$@"
}

gcc -O2 -Wall -std=c89 $(pkg-config --cflags sdl) "$cases" $(pkg-config --libs sdl) -o "$work/debian"
with_prefix native-static sh -c 'gcc -O2 -Wall -std=c89 $(pkg-config --cflags sdl) "$0" -static $(pkg-config --static --libs sdl) -o "$1"' \
  "$cases" "$work/native"
with_prefix console sh -c 'console-gcc -O2 -Wall -std=c89 $(pkg-config --cflags sdl) "$0" $(pkg-config --static --libs sdl) -o "$1"' \
  "$cases" "$work/console"

"$work/debian" >"$work/debian.txt" || fail "SDL's own fill wrote outside a surface (the cases are wrong)"
"$work/native" >"$work/native.txt" || fail "our fill wrote outside a surface: $(grep OUTSIDE "$work/native.txt" | head -n 5)"
qemu-arm -cpu ti925t "$work/console" >"$work/console.txt" ||
  fail "our fill wrote outside a surface on ARM: $(grep OUTSIDE "$work/console.txt" | head -n 5)"
for ours in native console; do
  cmp -s "$work/debian.txt" "$work/$ours.txt" ||
    fail "our fill ($ours) differs from SDL's own: $(diff "$work/debian.txt" "$work/$ours.txt" | head -n 10)"
done
echo "small-rectangle fill: $(wc -l <"$work/debian.txt") cases alike on SDL's own fill, ours natively and ours on ARMv4T"
