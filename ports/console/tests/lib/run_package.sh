#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The unpacked console package (tests/system/cross_packages.sh runs this: DEMO_FOLDER BUILD):
# demo.gpe, on an ARMv4T core, runs from its folder and keeps running (a data file it cannot use
# would end it at once, handing over to the menu); it keeps its symbol table but no debug
# information. No key reaches the dummy driver, so it is stopped from outside.
set -euo pipefail
demo=$1 build=$(cd "$2" && pwd)
source "$(dirname "$0")/../../../../tests/system/lib/cross.sh"
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
make_console_folder "$work" "$build"
cp -a "$demo" "$work/demo"
readelf -S "$work/demo/demo.gpe" | grep -q '\.symtab' || fail "demo.gpe has no symbol table"
readelf -S "$work/demo/demo.gpe" | grep -q '\.debug_' && fail "demo.gpe has debug information"
DEMO_MENU_RECORD=$work/menu-record SDL_VIDEODRIVER=dummy \
  in_console_namespace "$work" /bin/sh -c 'cd demo && exec qemu-arm -cpu ti925t ./demo.gpe' \
  >"$work/console.log" 2>&1 &
console=$!
cleanup_steps+=("kill -KILL $console 2>/dev/null")
sleep 10
kill -0 $console 2>/dev/null ||
  fail "demo.gpe ended on its own: $(cat "$work/console.log") $(cat "$work/menu-record" 2>/dev/null)"
kill -KILL $console
wait $console 2>/dev/null || true
[ ! -e "$work/menu-record" ] || fail "demo.gpe handed over to the menu by itself"
[ "$(ls "$work/demo" | sort | tr '\n' ' ')" = "demo.gpe gfx.dat hm.dat licences music.dat readme.txt " ] ||
  fail "demo.gpe left files in its folder: $(ls "$work/demo")"
