#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The Debian package as a user meets it: scripts/package.sh builds it the way Debian does;
# lintian reports no error and no warning; the desktop entry and the AppStream metadata
# validate; the icons are the program's, the large one in whole-number blocks; apt-get
# installs it, "hoarlight" started from an empty folder runs on sdl12-compat in a real X
# server, shows the intro as large as the screen holds at 4:3 with crisp pixels on a wide
# and on a 5:4 screen, keeps a scaling method the user set, and ends on Escape; the purge
# leaves no file of it. Argument: the build folder.
set -euo pipefail
source "$(dirname "$0")/../../../tests/system/lib/desktop.sh"
tests=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
version=$(cat "$repo_root/VERSION")
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

"$repo_root/scripts/package.sh" "$work/out" "$build" debian >"$work/package.log" 2>&1 ||
  fail "scripts/package.sh debian failed: $(tail -n 30 "$work/package.log")"
deb=$work/out/hoarlight_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "package.sh made no $(basename "$deb"): $(ls "$work/out")"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not VERSION's $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libsdl1.2debian* && $depends == *libsdl-mixer1.2* && $depends == *libsdl1.2-compat* ]] ||
  fail "the package does not depend on Debian's SDL 1.2, SDL_mixer 1.2 and sdl12-compat: $depends"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log" || cat "$work/lintian.log")"

files=$work/files
dpkg-deb -x "$deb" "$files"
id=org.sleetwise.hoarlight
appstreamcli validate --no-net "$files/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "$files/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream metadata names no release $version"
desktop-file-validate "$files/usr/share/applications/$id.desktop" ||
  fail "desktop-file-validate found faults in $id.desktop (above)"
for size in 32:1 256:8; do
  python3 "$tests/lib/check_icons.py" "$repo_root/ports/windows/demo.ico" \
    "$files/usr/share/icons/hicolor/${size%:*}x${size%:*}/apps/hoarlight.png" "${size#*:}" ||
    fail "the ${size%:*} x ${size%:*} icon is not the program icon scaled by ${size#*:} (above)"
done

# Installed, then run as a user runs it: by name, from a folder without the data files.
cleanup_steps+=("dpkg --purge hoarlight >/dev/null 2>&1")
apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
  fail "apt-get install failed: $(tail -n 20 "$work/install.log")"
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games  # a Debian user's
[ "$(env PATH=$user_path sh -c 'command -v hoarlight')" = /usr/games/hoarlight ] ||
  fail "a user's PATH does not find hoarlight as /usr/games/hoarlight"

# intro_setting NAME: the value of NAME in the running intro's environment.
intro_setting()
{
  tr '\0' '\n' <"/proc/$x11_intro/environ" | sed -n "s/^$1=//p"
}

# 1920 x 1080: the picture's full height, 4.5 screen pixels a picture pixel (blocks of 4
# and 5 alternate); 1280 x 1024: its full width, 4 x 4 blocks. With linear scaling, set by
# the user, the launcher passes it on.
for run in 1920x1080x24:fill 1280x1024x24:fill 1280x1024x24:linear; do
  x11_deadline=$((SECONDS + 40))
  start_session "$build" "${run%:*}"
  if [ "${run#*:}" = linear ]; then
    x11_command=hoarlight start_intro PATH=$user_path SDL12COMPAT_SCALE_METHOD=linear
    [ "$(intro_setting SDL12COMPAT_SCALE_METHOD)" = linear ] ||
      fail "the launcher replaced the user's SDL12COMPAT_SCALE_METHOD=linear with '$(intro_setting SDL12COMPAT_SCALE_METHOD)'"
  else
    x11_command=hoarlight start_intro PATH=$user_path
    grep -q '/sdl12-compat/libSDL-1\.2\.so' "/proc/$x11_intro/maps" ||
      fail "the installed hoarlight did not load sdl12-compat: $(grep -o '/[^ ]*libSDL[^ ]*' "/proc/$x11_intro/maps" | sort -u)"
    check_picture fill
  fi
  check_escape_quits
done

installed=$(dpkg-query -L hoarlight)
dpkg --purge hoarlight >"$work/purge.log" 2>&1 || fail "dpkg --purge failed: $(cat "$work/purge.log")"
[ "$(dpkg-query -W -f='${db:Status-Status}' hoarlight 2>/dev/null || true)" != installed ] ||
  fail "hoarlight is still installed after the purge"
left=()
while read -r path; do
  if [ -L "$path" ] || [ -f "$path" ] || { [ -d "$path" ] && [[ $path == *hoarlight* ]]; }; then
    left+=("$path")
  fi
done <<<"$installed"
[ ${#left[@]} -eq 0 ] || fail "the purge left ${left[*]}"
echo "hoarlight_${version}: lintian clean, installed, filled two screens from another folder, purged without a trace"
