#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Makes the release packages of the version in VERSION (V below) in OUT (default: out/):
#   demo-V-windows.zip          demo-desktop.exe, the data files, readme and licences
#   demo-V-linux-x86_64.tar.gz  demo-desktop (needs SDL 1.2 and SDL_mixer 1.2), the data
#                               files, run.sh and readme
#   demo-V-console.zip          demo.gpe (the console's build: static, ARMv4T, old ARM system
#                               calls), the data files, readme and licences
#   demo-V-web.zip              the web page (index.html, its scripts, demo-web.wasm),
#                               the data files, readme and licences
#   hoarlight_V_ARCH.deb        the Debian package, built from ports/debian/ by dpkg-buildpackage
#   demo-V-source.tar.gz        what rebuilds all of them: the project's files, the third-party
#                               sources exactly as built (Debian's source packages, in
#                               third-party/) and SOURCE_DATE_EPOCH
# Usage: package.sh [OUT [BUILD [PACKAGE...]]], PACKAGE one of windows, linux, console, web,
# debian, source (default: all). Builds what is missing first in BUILD (default: build/,
# which keeps the cross libraries).
#
# The same source gives the same bytes in any folder at any time: every time stamp is
# SOURCE_DATE_EPOCH (the commit's time, or in an unpacked source archive its file of that
# name), archive entries are sorted, owners are 0 and modes normalised, gzip keeps no name
# or time. The project's files are the tracked ones as they are in the working tree (in a
# clean checkout, the commit); in an unpacked source archive, all but what .gitignore names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/out}" && cd "${1:-$root/out}" && pwd)
build=$(mkdir -p "${2:-$root/build}" && cd "${2:-$root/build}" && pwd)
shift $(($# < 2 ? $# : 2))
all=(windows linux console web debian source)
wanted=" ${*:-${all[*]}} "
for package in $wanted; do
  [[ " ${all[*]} " == *" $package "* ]] || { echo "package.sh: no package '$package' (${all[*]})" >&2; exit 2; }
done
# The Linux archive carries the Debian package's program.
[[ $wanted != *" linux "* ]] || wanted+="debian "
want() { [[ $wanted == *" $1 "* ]]; }

data=$root/data
for file in gfx.dat hm.dat music.dat; do
  [ -f "$data/$file" ] || { echo "data/$file is missing" >&2; exit 1; }
done
version=$(cat "$root/VERSION")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "VERSION holds '$version', not N.N.N" >&2; exit 1; }
if [ -e "$root/.git" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
else
  SOURCE_DATE_EPOCH=$(cat "$root/SOURCE_DATE_EPOCH")
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# project_git ARGUMENTS...: git on the project's files through an index of its own, so that
# neither the checkout's index nor its files change; in an unpacked source archive, through a
# throw-away repository beside it. project_tree: the tree of those files as they are now.
if [ -e "$root/.git" ]; then
  cp "$(git -C "$root" rev-parse --path-format=absolute --git-path index)" "$stage/index"
  project_git() { GIT_INDEX_FILE=$stage/index git -C "$root" "$@"; }
  project_tree() { project_git add -u && project_git write-tree; }
else
  project_git() { GIT_DIR=$stage/git GIT_WORK_TREE=$root git -C "$root" "$@"; }
  project_git init -q
  project_tree() { project_git add -A && project_git write-tree; }
fi
# The project's files, in $stage/project/demo-V.
snapshot=$(project_tree)
mkdir -p "$stage/project"
project_git archive --format=tar --prefix="demo-$version/" "$snapshot" | tar -xf - -C "$stage/project"
project=$stage/project/demo-$version

# normalise FOLDER: what an archive records of its files, whoever made them when.
normalise() {
  chmod -R u+rwX,go=rX "$1"
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
# pack_zip ARCHIVE FOLDER: the folder (staged under $stage/NAME/) as a zip, entries sorted,
# no extra fields (-X: no owners, no extended times).
pack_zip() {
  local archive=$1 parent folder
  parent=$(dirname "$2") folder=$(basename "$2")
  normalise "$2"
  rm -f "$archive"
  (cd "$parent" && find "$folder" -type f | sort | zip -q -X -D "$archive" -@)
}
# pack_tar ARCHIVE FOLDER: as a gzip-compressed tar, entries sorted, owners 0.
pack_tar() {
  local parent folder
  parent=$(dirname "$2") folder=$(basename "$2")
  normalise "$2"
  tar -C "$parent" --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner -cf - "$folder" | gzip -9 -n >"$1.part"
  mv "$1.part" "$1"
}


sources=$build/cross/src
copy_licences() {  # FOLDER LIBRARY...
  mkdir -p "$1/licences"
  cp "$root/LICENSE" "$1/licences/HOARLIGHT-LICENSE.txt"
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

# complete FOLDER PORT LIBRARY...: a package's folder, its program in it already, completed
# with the data files, PORT's readme (its version and source archive's name filled in;
# Windows line ends for Windows) and the licences of ours and of the LIBRARIES.
complete() {
  cp "$data"/{gfx,hm,music}.dat "$1/"
  sed "s/@VERSION@/$version/g" "$root/ports/$2/readme.txt" >"$1/readme.txt"
  [ "$2" != windows ] || sed -i 's/$/\r/' "$1/readme.txt"
  copy_licences "$1" "${@:3}"
}
# zip_package PORT LIBRARY...: $stage/PORT/demo completed and packed as demo-V-PORT.zip.
zip_package() {
  complete "$stage/$1/demo" "$@"
  pack_zip "$out/demo-$version-$1.zip" "$stage/$1/demo"
  made+=("$out/demo-$version-$1.zip")
}

made=()

if want windows; then
  "$root/ports/windows/build.sh" "$build" >/dev/null
  mkdir -p "$stage/windows/demo"
  x86_64-w64-mingw32-strip -o "$stage/windows/demo/demo-desktop.exe" "$build/cross/windows/demo/demo-desktop.exe"
  zip_package windows sdl mixer mikmod
fi

# The console: its menu starts programs named *.gpe. Only the debug information goes: the
# symbol table keeps the ARM mapping symbols that tell code from data to a disassembler.
if want console; then
  "$root/ports/console/build.sh" "$build" >/dev/null
  mkdir -p "$stage/console/demo"
  arm-linux-gnueabi-strip -g -o "$stage/console/demo/demo.gpe" "$build/cross/console/demo/demo-handheld"
  zip_package console sdl mikmod dietlibc
fi

# The web page: the folder ports/web/build.sh assembles. Its pictures are drawn by the host
# build's tools/render_frames, in a build folder that is configured here when it is new.
if want web; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DDEMO_TESTS=OFF -DDEMO_TOOLS=ON >/dev/null
  "$root/ports/web/build.sh" "$build" >/dev/null
  mkdir -p "$stage/web/demo"
  cp "$build/cross/web/page"/* "$stage/web/demo/"
  zip_package web sdl mixer mikmod
fi

# The Debian package, the way Debian builds one: the project's files with ports/debian/debian
# as debian/, and a changelog of this version dated SOURCE_DATE_EPOCH. Its program is built
# with Debian's flags, which map the build folder's path away.
if want debian; then
  architecture=$(dpkg --print-architecture)
  deb=hoarlight_${version}_$architecture.deb
  tree=$stage/debian/hoarlight-$version
  mkdir -p "$stage/debian"
  cp -a "$project" "$tree"
  cp -a "$tree/ports/debian/debian" "$tree/debian"
  {
    echo "hoarlight ($version) unstable; urgency=medium"
    echo
    echo "  * Release $version of HOARLIGHT by SLEETWISE."
    echo
    echo " -- HOARLIGHT developers <hoarlight@example.org>  $(date -R -d "@$SOURCE_DATE_EPOCH")"
  } >"$tree/debian/changelog"
  if ! (cd "$tree" && DEB_BUILD_OPTIONS="noautodbgsym parallel=$(nproc)" \
          dpkg-buildpackage -b -us -uc) >"$stage/debian/build.log" 2>&1; then
    cp "$stage/debian/build.log" "$build/debian-package.log"
    tail -n 40 "$build/debian-package.log" >&2
    echo "building $deb failed; whole log: $build/debian-package.log" >&2
    exit 1
  fi
  cp "$stage/debian/$deb" "$out/$deb"
  made+=("$out/$deb")
fi

# Linux: the Debian package's program, started from its own folder by run.sh.
if want linux; then
  linux=$stage/linux/demo
  mkdir -p "$linux"
  dpkg-deb --fsys-tarfile "$out/$deb" | tar -xOf - ./usr/lib/games/hoarlight/demo-desktop >"$linux/demo-desktop"
  chmod 755 "$linux/demo-desktop"
  install -m 755 "$root/ports/linux/run.sh" "$linux/run.sh"
  complete "$linux" linux
  pack_tar "$out/demo-$version-linux-x86_64.tar.gz" "$linux"
  made+=("$out/demo-$version-linux-x86_64.tar.gz")
fi

# The source: the project's files, every file ports/sources.txt pins as the builds unpack it
# (third-party/: Debian's source packages, .dsc, upstream tarball, Debian's changes and
# patches) and the time stamp the packages carry.
if want source; then
  "$root/ports/fetch-sources.sh" "$sources"
  mkdir -p "$project/third-party"
  while read -r package _ _ file; do
    cp "$sources/$package/$file" "$project/third-party/"
  done < <(awk '!/^#/ && NF' "$root/ports/sources.txt")
  echo "$SOURCE_DATE_EPOCH" >"$project/SOURCE_DATE_EPOCH"
  pack_tar "$out/demo-$version-source.tar.gz" "$project"
  made+=("$out/demo-$version-source.tar.gz")
fi

# The packages are built from the files as they are: a change while they were built may have
# gone into some of them and not into the source archive.
if [ "$(project_tree)" != "$snapshot" ]; then
  echo "package.sh: the project's files changed while it ran; the source archive holds them as" \
    "they were at its start, the packages may not: $(project_git diff --name-only "$snapshot" "$(project_tree)" |
    tr '\n' ' ')" >&2
fi
ls -l "${made[@]}"
