#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Every folder in ports/ declares itself (port.txt, keys in ports/ports.sh), its declaration
# holds together with its folder, and the docs name what it declares: its folder in the
# targets' tables, its package in the download tables, its tests among the documented ones.
# A new target that misses one of them fails here with what to add.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"
source "$repo_root/ports/ports.sh"
cd "$repo_root"
version=V
problems=()
problem() { problems+=("$*"); }
known_keys=" packages program libraries release package needs contents readme_licence readme_line_ends package_run test "

for folder in ports/*/; do
  port=$(basename "$folder")
  [ -f "$folder/port.txt" ] || { problem "ports/$port has no port.txt"; continue; }
  while read -r key _; do
    [[ $known_keys == *" $key "* ]] || problem "ports/$port/port.txt: unknown key '$key'"
  done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$folder/port.txt")
  for key in program package_run; do
    file=$(port_field "$port" $key)
    [ -z "$file" ] || [ -f "$folder/$file" ] || problem "ports/$port/port.txt: its $key $file is not in its folder"
  done
  for library in $(port_field "$port" libraries); do
    awk -v s="$library" '!/^#/ && $1 == s { found = 1 } END { exit !found }' ports/sources.txt ||
      problem "ports/$port/port.txt: library $library is not pinned in ports/sources.txt"
    [ -n "$(licence_files "$library")" ] ||
      problem "ports/$port/port.txt: library $library has no licence in ports/licences.txt"
  done
  # How the release rebuild treats the libraries of a package.
  release=$(port_field "$port" release) libraries=$(port_field "$port" libraries)
  if [ -n "$libraries" ] && [ -n "$(port_field "$port" package)" ]; then
    [[ $release == copied || $release == rebuilt ]] ||
      problem "ports/$port/port.txt: its package links libraries in, so release says 'copied' or 'rebuilt'"
  elif [ -n "$release" ]; then
    problem "ports/$port/port.txt: release '$release' without libraries in a package"
  fi
  for needed in $(port_field "$port" needs); do
    [ -n "$(port_field "$needed" package 2>/dev/null)" ] || problem "ports/$port/port.txt: needs $needed, which ships no package"
  done

  # Its tests: each cross test declared with its length, each declared one there.
  declared=$(port_field "$port" test | awk '{ print $1 }' | sort)
  present=$(for t in "$folder"/tests/cross_*.sh; do if [ -f "$t" ]; then basename "$t" .sh; fi; done | sort)
  [ "$declared" = "$present" ] ||
    problem "ports/$port: its cross tests ($(echo $present)) and those its port.txt declares ($(echo $declared)) differ"
  while read -r name seconds flag; do
    [[ $seconds =~ ^[0-9]+$ ]] || problem "ports/$port/port.txt: test $name has no length in seconds"
    [ -z "$flag" ] || [ "$flag" = builds ] || problem "ports/$port/port.txt: test $name: '$flag' is not 'builds'"
  done < <(port_field "$port" test)

  # Its package: made by its package.sh, and named where users look for it.
  package=$(port_field "$port" package)
  if [ -n "$package" ]; then
    [ -x "$folder/package.sh" ] || problem "ports/$port ships $package but has no executable package.sh"
    case $package in
      *.zip|*.tar.gz)
        [ -f "$folder/readme.txt" ] || problem "ports/$port: its $package needs a readme.txt"
        [ -n "$(port_field "$port" contents)" ] || problem "ports/$port/port.txt: its package declares no contents" ;;
    esac
    name=$(sed -e "s/@VERSION@/$version/g" -e 's/@ARCH@/amd64/g' <<<"$package")
    for doc in README.md docs/releases.md; do
      grep -qF "\`$name\`" "$doc" || problem "$doc does not name $port's package \`$name\`"
    done
  fi
  # Its folder, in the docs' tables of the targets.
  if [ -f "$folder/build.sh" ]; then
    grep -qF "\`ports/$port/build.sh" docs/cross.md || problem "docs/cross.md's table of targets does not name ports/$port/build.sh"
  fi
  grep -qF "ports/$port/" docs/ports.md README.md || problem "neither docs/ports.md nor README.md names ports/$port/"
done

# Every whole-system test is named in the docs, where its reader looks for what it checks.
for script in tests/system/*.sh ports/*/tests/*.sh; do
  name=$(basename "$script" .sh)
  grep -qw -- "$name" README.md docs/*.md || problem "no doc names the test $name ($script)"
done

[ ${#problems[@]} -eq 0 ] || fail "the ports' declarations:
$(printf '  %s\n' "${problems[@]}")"
echo "ports: $(port_names | wc -l) declarations hold together with their folders and the docs"
