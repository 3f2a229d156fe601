#!/usr/bin/env bash
# Makes the release packages in OUT (default: out/) from the data files in data/:
#   demo-windows.zip         demo-desktop.exe, the data files, readme and licences
#   demo-linux-x86_64.tar.gz demo-desktop (native, needs SDL 1.2 and SDL_mixer), the data
#                            files and run.sh
#   demo-console.zip         demo.gpe (the console's build: static, ARMv4T, old ARM system
#                            calls), the data files, readme and licences
#   demo-web.zip             the web page (index.html, its scripts and pictures, demo-web.js,
#                            demo-web.wasm), the data files, readme and licences
# Builds what is missing first (BUILD, default: build/; the cross libraries are kept there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/out}" && cd "${1:-$root/out}" && pwd)
build=$(mkdir -p "${2:-$root/build}" && cd "${2:-$root/build}" && pwd)
data=$root/data

for file in gfx.dat hm.dat music.dat; do
  [ -f "$data/$file" ] || { echo "data/$file is missing" >&2; exit 1; }
done

[ -x "$build/demo-desktop" ] || "$root/scripts/build.sh" "$build"
"$root/ports/windows/build.sh" "$build" >/dev/null
"$root/ports/console/build.sh" "$build" >/dev/null
"$root/ports/web/build.sh" "$build" >/dev/null
sources=$build/cross/src

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

copy_licences() {  # FOLDER LIBRARY...
  mkdir -p "$1/licences"
  local library
  for library in "${@:2}"; do
    case $library in
      sdl) cp "$sources/libsdl1.2/tree/COPYING" "$1/licences/SDL-COPYING.txt" ;;
      mixer) cp "$sources/sdl-mixer1.2/tree/COPYING" "$1/licences/SDL_mixer-COPYING.txt" ;;
      mikmod)
        cp "$sources/libmikmod/tree/COPYING.LIB" "$1/licences/libmikmod-COPYING.LIB.txt"
        cp "$sources/libmikmod/tree/COPYING.LESSER" "$1/licences/libmikmod-COPYING.LESSER.txt" ;;
      dietlibc) cp "$sources/dietlibc/tree/COPYING" "$1/licences/dietlibc-COPYING.txt" ;;
    esac
  done
}

# Windows: text files with Windows line ends.
windows=$stage/windows/demo
mkdir -p "$windows"
cp "$build/cross/windows/demo/demo-desktop.exe" "$windows/"
x86_64-w64-mingw32-strip "$windows/demo-desktop.exe"
cp "$data"/{gfx,hm,music}.dat "$windows/"
sed 's/$/\r/' "$root/ports/windows/readme.txt" >"$windows/readme.txt"
copy_licences "$windows" sdl mixer mikmod
rm -f "$out/demo-windows.zip"
(cd "$stage/windows" && zip -q -r -X "$out/demo-windows.zip" demo)

# Linux: the native build, started from its own folder.
linux=$stage/linux/demo
mkdir -p "$linux"
cp "$build/demo-desktop" "$linux/"
strip "$linux/demo-desktop"
cp "$data"/{gfx,hm,music}.dat "$linux/"
install -m 755 "$root/ports/linux/run.sh" "$linux/run.sh"
tar -C "$stage/linux" --owner=0 --group=0 -czf "$out/demo-linux-x86_64.tar.gz" demo

# The console: its menu starts programs named *.gpe. Only the debug information goes: the
# symbol table keeps the ARM mapping symbols that tell code from data to a disassembler.
console=$stage/console/demo
mkdir -p "$console"
cp "$build/cross/console/demo/demo-handheld" "$console/demo.gpe"
arm-linux-gnueabi-strip -g "$console/demo.gpe"
cp "$data"/{gfx,hm,music}.dat "$console/"
cp "$root/ports/console/readme.txt" "$console/readme.txt"
copy_licences "$console" sdl mikmod dietlibc
rm -f "$out/demo-console.zip"
(cd "$stage/console" && zip -q -r -X "$out/demo-console.zip" demo)

# The web page: the folder build-web.sh assembles, which holds the data files already.
web=$stage/web/demo
mkdir -p "$web"
cp "$build/cross/web/page"/{index.html,demo.js,audio_worklet.js,demo-web.js,demo-web.wasm} \
   "$build/cross/web/page"/{poster.png,preview.png,favicon.ico,icon-192.png,gfx.dat,hm.dat,music.dat} "$web/"
cp "$root/ports/web/readme.txt" "$web/readme.txt"
copy_licences "$web" sdl mixer mikmod
rm -f "$out/demo-web.zip"
(cd "$stage/web" && zip -q -r -X "$out/demo-web.zip" demo)

ls -l "$out"/demo-windows.zip "$out"/demo-linux-x86_64.tar.gz "$out"/demo-console.zip "$out"/demo-web.zip
