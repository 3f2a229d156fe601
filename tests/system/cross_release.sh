#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# A release rebuilds from its source archive, byte for byte: scripts/package.sh's
# demo-V-source.tar.gz, unpacked in another folder and built there later with no network,
# makes every package again with the same bytes. A port's declaration (ports/<port>/port.txt,
# release) says how: 'rebuilt', its libraries built anew from the archive's own third-party
# sources (the console's, as the GPL's complete source must allow), or 'copied', the prefix
# already built here copied and only the program compiled anew; every other package and the
# source archive itself are made anew. Names every file that
# differs and what in it. Argument: the build folder.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/cross.sh"
source "$repo_root/ports/ports.sh"
version=$(cat "$repo_root/VERSION")
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

first=$work/first
run_or_fail "$work/first.log" "scripts/package.sh" "$repo_root/scripts/package.sh" "$first" "$build"
! grep -q "the project's files changed while it ran" "$work/first.log" ||
  fail "the packages and the source archive may not match, as files changed while they were made" \
    "(run the test again): $(grep "the project's files changed" "$work/first.log")"

tree=$work/elsewhere/demo-$version
mkdir -p "$work/elsewhere"
tar -xzf "$first/demo-$version-source.tar.gz" -C "$work/elsewhere" ||
  fail "demo-$version-source.tar.gz does not unpack"
[ -d "$tree" ] || fail "demo-$version-source.tar.gz does not hold demo-$version/"
for port in $(port_names); do
  case $(port_field "$port" release) in
    copied)
      mkdir -p "$tree/build/cross/$port"
      cp -a "$build/cross/$port/prefix" "$tree/build/cross/$port/" ;;
    rebuilt|"") ;;
    *) fail "ports/$port/port.txt: release is 'copied' or 'rebuilt', not '$(port_field "$port" release)'" ;;
  esac
done
second=$work/second
started=$SECONDS
run_or_fail "$work/second.log" "scripts/package.sh of the unpacked source archive, offline," \
  unshare -n bash "$tree/scripts/package.sh" "$second" "$tree/build"
echo "the second build, offline from the source archive: $((SECONDS - started)) s"

# what_differs A B: the members of two archives that differ, or their entries' metadata.
what_differs() {
  local a=$work/a b=$work/b
  rm -rf "$a" "$b"
  mkdir "$a" "$b"
  case $1 in
    *.zip) unzip -q "$1" -d "$a" && unzip -q "$2" -d "$b"; listing=(zipinfo -l) ;;
    *.tar.gz) tar -xzf "$1" -C "$a" && tar -xzf "$2" -C "$b"; listing=(tar -tvzf) ;;
    *.deb) dpkg-deb -R "$1" "$a" && dpkg-deb -R "$2" "$b"; listing=(dpkg-deb -c) ;;
  esac
  local files
  files=$(diff -rq "$a" "$b" | sed "s|$work/[ab]/||g") || true
  if [ -n "$files" ]; then
    echo "$files"
  else
    echo "the same files, other metadata:"
    diff <("${listing[@]}" "$1") <("${listing[@]}" "$2") | head -n 10
  fi
}

[ "$(ls "$first")" = "$(ls "$second")" ] ||
  fail "the two builds made other files: $(ls "$first" | tr '\n' ' ') and $(ls "$second" | tr '\n' ' ')"
differ=()
for file in "$first"/*; do
  name=$(basename "$file")
  cmp -s "$file" "$second/$name" || differ+=("$name: $(what_differs "$file" "$second/$name")")
done
[ ${#differ[@]} -eq 0 ] || fail "the rebuild from the source archive differs in
$(printf '%s\n' "${differ[@]}")"
echo "release $version: $(ls "$first" | wc -l) files rebuilt byte for byte from the source archive, offline"
