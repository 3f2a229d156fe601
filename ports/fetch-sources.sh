#!/usr/bin/env bash
# Unpacks Debian's source packages of the libraries we build for the cross targets, and of
# the console's C library, into DIR (default: build/cross/src), once. Enables deb-src for Debian's main archive first,
# from the same mirror that serves the binary packages. Needs root for that step only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/cross/src}
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9

packages=(libsdl1.2 libmikmod sdl-mixer1.2 dietlibc)
# The mirror lacks the Debian part of these: their upstream tarball is used as it is.
tar_only=" dietlibc "
missing=()
for package in "${packages[@]}"; do
  [ -f "$dir/$package.stamp" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_options=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
if [ -z "$(apt-cache showsrc libsdl1.2 2>/dev/null | sed -n '/^Package:/p')" ]; then
  mirror=$(apt-cache policy | awk '$3 == "bookworm/main" { print $2; exit }')
  [ -n "$mirror" ] || { echo "no Debian 12 main archive among the apt sources" >&2; exit 1; }
  # apt insists that every entry of one archive names the same keyring
  mapfile -t lists < <(grep -lsF "$mirror" /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
                         /etc/apt/sources.list.d/*.sources)
  keyring=$(grep -hoiE 'signed-by(:|=) *[^] ]+' "${lists[@]}" /dev/null | head -n 1 |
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
  rm -rf "$package"
  mkdir "$package"
  if [[ $tar_only == *" $package "* ]]; then
    (cd "$package" && apt-get "${apt_options[@]}" -o APT::Sandbox::User=root source -q --tar-only "$package" >/dev/null &&
       tar -xf ./*.orig.tar.* && rm ./*.orig.tar.*)
  else
    (cd "$package" && apt-get "${apt_options[@]}" -o APT::Sandbox::User=root source -q "$package" >/dev/null)
  fi
  # the unpacked tree is the only directory apt-get source leaves
  tree=$(find "$package" -mindepth 1 -maxdepth 1 -type d)
  mv "$tree" "$package/tree"
  touch "$package.stamp"
done
