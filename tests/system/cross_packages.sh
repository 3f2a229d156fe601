#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The release packages of scripts/package.sh, each unpacked into an empty folder and run from
# there with the real data files: Windows under Wine, Linux natively, the console's under
# qemu-arm on an ARMv4T core, the web page served to headless Chromium. Each carries the
# version and a readme that names the version and the source archive, which is there too.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/cross.sh"

out=$build/packages
"$repo_root/scripts/package.sh" "$out" "$build" >"$build/cross-packages.log" 2>&1 ||
  { tail -n 40 "$build/cross-packages.log"; fail "scripts/package.sh failed"; }
version=$(cat "$repo_root/VERSION")
windows_package=$out/demo-$version-windows.zip linux_package=$out/demo-$version-linux-x86_64.tar.gz
console_package=$out/demo-$version-console.zip web_package=$out/demo-$version-web.zip
[ -f "$out/demo-$version-source.tar.gz" ] || fail "package.sh made no demo-$version-source.tar.gz"
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

contents() {  # ARCHIVE: the sorted file list
  case $1 in
    *.zip) unzip -Z1 "$1" | grep -v '/$' | sort ;;
    *.tar.gz) tar -tzf "$1" | grep -v '/$' | sort ;;
  esac
}
expect_files() {  # ARCHIVE FILE...
  local listing missing=() file
  listing=$(contents "$1")
  for file in "${@:2}"; do grep -qx "demo/$file" <<<"$listing" || missing+=("$file"); done
  [ ${#missing[@]} -eq 0 ] || fail "$(basename "$1") lacks ${missing[*]}"
}
expect_files "$windows_package" demo-desktop.exe gfx.dat hm.dat music.dat readme.txt licences/HOARLIGHT-LICENSE.txt \
  licences/SDL-COPYING.txt licences/SDL_mixer-COPYING.txt licences/libmikmod-COPYING.LIB.txt
expect_files "$linux_package" demo-desktop run.sh gfx.dat hm.dat music.dat readme.txt licences/HOARLIGHT-LICENSE.txt
expect_files "$console_package" demo.gpe gfx.dat hm.dat music.dat readme.txt licences/HOARLIGHT-LICENSE.txt \
  licences/SDL-COPYING.txt licences/libmikmod-COPYING.LIB.txt licences/dietlibc-COPYING.txt
expect_files "$web_package" index.html demo.js audio_worklet.js demo-web.js demo-web.wasm poster.png preview.png \
  favicon.ico icon-192.png gfx.dat hm.dat music.dat readme.txt \
  licences/HOARLIGHT-LICENSE.txt licences/SDL-COPYING.txt licences/SDL_mixer-COPYING.txt \
  licences/libmikmod-COPYING.LIB.txt

# Each readme: this version, the source archive's name, the licence the program goes by.
readme_rules=(
  # package          licence named in its readme
  "$windows_package"  "MIT licence"
  "$linux_package"    "MIT licence"
  "$console_package"  "GNU General Public License, version 2"
  "$web_package"      "MIT licence"
)
for ((i = 0; i < ${#readme_rules[@]}; i += 2)); do
  archive=${readme_rules[i]}
  case $archive in
    *.zip) text=$(unzip -p "$archive" demo/readme.txt | tr -d '\r' | tr '\n' ' ') ;;
    *) text=$(tar -xzOf "$archive" demo/readme.txt | tr '\n' ' ') ;;
  esac
  for expected in "version $version" "demo-$version-source.tar.gz" "${readme_rules[i + 1]}"; do
    [[ $text == *"$expected"* ]] || fail "$(basename "$archive"): its readme does not say '$expected'"
  done
  [[ $text != *@VERSION@* ]] || fail "$(basename "$archive"): its readme keeps @VERSION@"
done

# Linux: run.sh from anywhere; the probe presses Escape after 100 frames.
mkdir "$work/linux"
tar -C "$work/linux" -xzf "$linux_package"
(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEMO_PROBE_QUIT_AFTER=100 \
  LD_PRELOAD=$build/tests/demo_probe.so timeout -s KILL 120 "$work/linux/demo/run.sh") ||
  fail "the Linux package's run.sh did not end with status 0 on Escape"

# The console: demo.gpe, on an ARMv4T core, runs from its folder and keeps running (a data
# file it cannot use would end it at once, handing over to the menu); it keeps its symbol
# table but no debug information. No key reaches the dummy driver, so it is stopped from
# outside.
make_console_folder "$work/console" "$build"
(cd "$work/console" && unzip -q "$console_package")
readelf -S "$work/console/demo/demo.gpe" | grep -q '\.symtab' || fail "demo.gpe has no symbol table"
readelf -S "$work/console/demo/demo.gpe" | grep -q '\.debug_' && fail "demo.gpe has debug information"
DEMO_MENU_RECORD=$work/menu-record SDL_VIDEODRIVER=dummy \
  in_console_namespace "$work/console" /bin/sh -c 'cd demo && exec qemu-arm -cpu ti925t ./demo.gpe' \
  >"$work/console.log" 2>&1 &
console=$!
cleanup_steps+=("kill -KILL $console 2>/dev/null")
sleep 10
kill -0 $console 2>/dev/null ||
  fail "demo.gpe ended on its own: $(cat "$work/console.log") $(cat "$work/menu-record" 2>/dev/null)"
kill -KILL $console
wait $console 2>/dev/null || true
[ ! -e "$work/menu-record" ] || fail "demo.gpe handed over to the menu by itself"
[ "$(ls "$work/console/demo" | sort | tr '\n' ' ')" = "demo.gpe gfx.dat hm.dat licences music.dat readme.txt " ] ||
  fail "demo.gpe left files in its folder: $(ls "$work/console/demo")"

# Windows: the unpacked folder under Wine shows the intro and quits on Escape with status 0.
mkdir "$work/windows"
(cd "$work/windows" && unzip -q "$windows_package")
start_xvfb 1024x768x16
use_wine "$build/cross/wine/packages-test"
(cd "$work/windows/demo" && exec wine demo-desktop.exe) >"$work/wine.log" 2>&1 &
program=$!
cleanup_steps+=("kill -KILL $program 2>/dev/null")
wait_for_window SDL_app >/dev/null || fail "no window from the Windows package"
# Something drawn: most of the 320 x 240 picture in the middle of the screen is not black.
drawn=no
for ((i = 0; i < 60; i++)); do
  sleep 1
  xwd -root -silent >"$work/shot.xwd"
  if [ "$(python3 "$lib_dir/xwd.py" "$work/shot.xwd" drawn)" -ge 50 ]; then drawn=yes; break; fi
done
[ $drawn = yes ] || fail "the Windows package drew nothing"
xdotool mousemove 512 384 key Escape
status=0
wait_for_exit $program 60 || status=$?
[ $status -eq 0 ] || fail "the Windows package ended with status $status after Escape"
# The web page, served from its unpacked folder: the native pictures on its canvas, its icons
# and preview, and nothing it asks for missing.
source "$repo_root/ports/web/tests/lib/web.sh"
mkdir "$work/web"
(cd "$work/web" && unzip -q "$web_package" && mv demo page)
start_web_server "$work/web"
[ -x "$build/tools/render_frames" ] || fail "no tools/render_frames in $build"
DEMO_WEB_CHECKS=pictures,metadata node "$repo_root/ports/web/tests/cross_web.js" "$web_url" "$build/tools/render_frames" \
  "$repo_root/data" "$work" || fail "the web package's page does not show the intro (above)"

echo "packages: Windows, Linux, console and web archives unpack and run"
