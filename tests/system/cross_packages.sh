#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The release packages of scripts/package.sh: every port that ships one (ports/<port>/port.txt)
# finds it made, with the files it declares, the licences of the libraries it links in and a
# readme that names the version, the source archive (which is there too) and the program's
# licence; then the package, unpacked into an empty folder, is run from there by the port's
# own script (its package_run: the console's under qemu-arm on an ARMv4T core, Windows under
# Wine, Linux natively, the web page served to headless Chromium).
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/cross.sh"
source "$repo_root/ports/ports.sh"

out=$build/packages
run_or_fail "$build/cross-packages.log" "scripts/package.sh" "$repo_root/scripts/package.sh" "$out" "$build"
version=$(cat "$repo_root/VERSION")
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
readme_text() {  # ARCHIVE: its readme as one line
  case $1 in
    *.zip) unzip -p "$1" demo/readme.txt | tr -d '\r' | tr '\n' ' ' ;;
    *.tar.gz) tar -xzOf "$1" demo/readme.txt | tr '\n' ' ' ;;
  esac
}
unpack() {  # ARCHIVE FOLDER
  mkdir -p "$2"
  case $1 in
    *.zip) unzip -q "$1" -d "$2" ;;
    *.tar.gz) tar -xzf "$1" -C "$2" ;;
  esac
}

checked=()
for port in $(ports_with package); do
  package=$out/$(port_package "$port" "$version")
  [ -f "$package" ] || fail "package.sh made no $(basename "$package") for ports/$port"
  files=$(port_field "$port" contents)
  if [ -n "$files" ]; then
    licences=(HOARLIGHT-LICENSE.txt)
    for library in $(port_field "$port" libraries); do
      mapfile -t -O ${#licences[@]} licences < <(licence_files "$library" | cut -d' ' -f2)
    done
    expect_files "$package" $files "${licences[@]/#/licences/}"
  fi
  licence=$(port_field "$port" readme_licence)
  if [ -n "$licence" ]; then
    text=$(readme_text "$package")
    for expected in "version $version" "demo-$version-source.tar.gz" "$licence"; do
      [[ $text == *"$expected"* ]] || fail "$(basename "$package"): its readme does not say '$expected'"
    done
    [[ $text != *@VERSION@* ]] || fail "$(basename "$package"): its readme keeps @VERSION@"
  fi
  run=$(port_field "$port" package_run)
  if [ -n "$run" ]; then
    unpack "$package" "$work/$port"
    bash "$repo_root/ports/$port/$run" "$work/$port/demo" "$build" ||
      fail "$(basename "$package") does not run as it should (above)"
  fi
  checked+=("$(basename "$package")")
done
echo "packages: ${checked[*]} made as declared; those with a run check unpack and run"
