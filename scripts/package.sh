#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Makes the release packages of the version in VERSION (V below) in OUT (default: out/): the
# package of every port that declares one (ports/<port>/port.txt, keys in ports/ports.sh), made
# by the port's package.sh, and
#   demo-V-source.tar.gz   what rebuilds all of them: the project's files, the third-party
#                          sources exactly as built (Debian's source packages, in
#                          third-party/) and SOURCE_DATE_EPOCH
# Usage: package.sh [OUT [BUILD [PACKAGE...]]], PACKAGE a port's name or source (default:
# all). Builds what is missing first in BUILD (default: build/, which keeps the cross
# libraries).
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
source "$root/ports/ports.sh"
mapfile -t shipping < <(ports_with package)
all=("${shipping[@]}" source)
wanted=" ${*:-${all[*]}} "
for package in $wanted; do
  [[ " ${all[*]} " == *" $package "* ]] || { echo "package.sh: no package '$package' (${all[*]})" >&2; exit 2; }
done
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
# copy_licences FOLDER SOURCE...: ours, and those of the third-party SOURCES (ports/licences.txt).
copy_licences() {
  mkdir -p "$1/licences"
  cp "$root/LICENSE" "$1/licences/HOARLIGHT-LICENSE.txt"
  local source file name
  for source in "${@:2}"; do
    [ -n "$(licence_files "$source")" ] || { echo "ports/licences.txt names no licence of $source" >&2; exit 1; }
    while read -r file name; do
      cp "$sources/$source/tree/$file" "$1/licences/$name"
    done < <(licence_files "$source")
  done
}

# make_package PORT: PORT's package in $out, after those of the ports it needs. Its
# package.sh fills $stage/PORT/demo with its program (or, for a package that is not an
# archive, makes the package itself); an archive is then completed with the data files, the
# port's readme (its version and source archive's name filled in, Windows line ends if the
# port asks) and the licences of ours and of the libraries linked in.
made=()
make_package() {
  local port=$1 package folder=$stage/$1/demo needed
  [ ! -d "$stage/$port" ] || return 0
  for needed in $(port_field "$port" needs); do make_package "$needed"; done
  package=$(port_package "$port" "$version")
  mkdir -p "$folder"
  DEMO_VERSION=$version DEMO_PROJECT=$project DEMO_OUT=$out DEMO_PACKAGE=$package \
    "$root/ports/$port/package.sh" "$folder" "$build"
  case $package in
    *.zip|*.tar.gz)
      cp "$data"/{gfx,hm,music}.dat "$folder/"
      sed "s/@VERSION@/$version/g" "$root/ports/$port/readme.txt" >"$folder/readme.txt"
      [ "$(port_field "$port" readme_line_ends)" != crlf ] || sed -i 's/$/\r/' "$folder/readme.txt"
      copy_licences "$folder" $(port_field "$port" libraries)
      case $package in
        *.zip) pack_zip "$out/$package" "$folder" ;;
        *) pack_tar "$out/$package" "$folder" ;;
      esac ;;
    *) [ -f "$out/$package" ] || { echo "ports/$port/package.sh made no $package" >&2; exit 1; } ;;
  esac
  made+=("$out/$package")
}
for port in "${shipping[@]}"; do
  if want "$port"; then make_package "$port"; fi
done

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
