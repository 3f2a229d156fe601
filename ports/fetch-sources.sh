#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Fetches Debian's source packages of the libraries we build for the cross targets, and of
# the console's C library, at the versions ports/sources.txt pins, into DIR (default:
# build/cross/src): each package's files in DIR/PACKAGE/, checked against their pinned sha256,
# and unpacked into DIR/PACKAGE/tree. A package is fetched again when its pin changes.
# Enables deb-src for Debian's main archive first, from the same mirror that serves the
# binary packages. Needs root for that step only. In an unpacked source archive of
# scripts/package.sh, the pinned files are taken from its third-party/ folder instead, with
# no download.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pins=$root/ports/sources.txt
dir=${1:-$root/build/cross/src}
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9

# pinned PACKAGE: the package's lines of the pin file (package, version, sha256, file), which
# its stamp records once fetched.
pinned() {
  awk -v package="$1" '$1 == package { print $1, $2, $3, $4 }' "$pins"
}
mapfile -t packages < <(awk '!/^#/ && NF && !seen[$1]++ { print $1 }' "$pins")
missing=()
for package in "${packages[@]}"; do
  [ -f "$dir/$package.stamp" ] && [ "$(cat "$dir/$package.stamp")" = "$(pinned "$package")" ] ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_options=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
third_party=$root/third-party
if [ ! -d "$third_party" ] && [ -z "$(apt-cache showsrc libsdl1.2 2>/dev/null | sed -n '/^Package:/p')" ]; then
  mirror=$(apt-cache policy | awk '$3 == "bookworm/main" { print $2; exit }')
  [ -n "$mirror" ] || { echo "no Debian 12 main archive among the apt sources" >&2; exit 1; }
  # apt insists that every entry of one archive names the same keyring; entries that name
  # none (a plain sources.list) go by apt's trusted keys, and so does ours.
  mapfile -t lists < <(grep -lsF "$mirror" /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
                         /etc/apt/sources.list.d/*.sources)
  keyring=$({ grep -hoiE 'signed-by(:|=) *[^] ]+' "${lists[@]}" /dev/null || true; } | head -n 1 |
            sed -E 's/^[^:=]*[:=] *//')
  {
    echo "Types: deb-src"
    echo "URIs: $mirror"
    echo "Suites: bookworm"
    echo "Components: main"
    [ -z "$keyring" ] || echo "Signed-By: $keyring"
  } >/etc/apt/sources.list.d/demo-deb-src.sources
  apt-get "${apt_options[@]}" update -q
fi

cd "$dir"
for package in "${missing[@]}"; do
  version=$(pinned "$package" | awk '{ print $2; exit }')
  dsc=$(pinned "$package" | awk '$4 ~ /\.dsc$/ { print $4 }')
  rm -rf "$package" "$package.stamp"
  mkdir "$package"
  if [ -d "$third_party" ]; then
    while read -r _ _ _ file; do
      [ ! -f "$third_party/$file" ] || cp "$third_party/$file" "$package/"
    done < <(pinned "$package")
  else
    available=$(apt-cache showsrc --only-source "$package" 2>/dev/null | awk '$1 == "Version:" { print $2 }' |
                sort -u | paste -sd' ' -)
    if [[ " $available " != *" $version "* ]]; then
      echo "$package: ports/sources.txt pins version $version; the archive has ${available:-none}" >&2
      exit 1
    fi
    only=()
    [ -n "$dsc" ] || only=(--tar-only)
    (cd "$package" && apt-get "${apt_options[@]}" -o APT::Sandbox::User=root source -q --download-only \
                        "${only[@]}" "$package=$version" >/dev/null)
  fi
  while read -r _ _ sha256 file; do
    [ -f "$package/$file" ] || { echo "$package $version: $file was not fetched" >&2; exit 1; }
    found=$(sha256sum <"$package/$file" | cut -d' ' -f1)
    if [ "$found" != "$sha256" ]; then
      echo "$package $version: $file has sha256 $found, ports/sources.txt pins $sha256" >&2
      exit 1
    fi
  done < <(pinned "$package")

  # Unpacked as apt-get source would: dpkg-source applies Debian's patches.
  if [ -n "$dsc" ]; then
    (cd "$package" && dpkg-source --no-check -x "$dsc" tree >/dev/null)
  else
    mkdir "$package/tree"
    tar -xf "$package/$(pinned "$package" | awk '{ print $4; exit }')" -C "$package/tree" --strip-components=1
  fi
  pinned "$package" >"$package.stamp"
done
