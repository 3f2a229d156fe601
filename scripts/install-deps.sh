#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Installs what is missing on Debian 12 from the lists in scripts/packages/ (one package a
# line; '#' starts a comment). Needs root.
#   install-deps.sh          every list: what the build, the tests and the tools need
#   install-deps.sh NAME...  only those lists (NAME.txt), e.g. base for building and running
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=()
for name in "$@"; do
  [ -f "$here/packages/$name.txt" ] || { echo "install-deps.sh: no package list scripts/packages/$name.txt" >&2; exit 2; }
  lists+=("$here/packages/$name.txt")
done
[ $# -gt 0 ] || lists=("$here"/packages/*.txt)
mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}" | sort -u)
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_options=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
apt-get "${apt_options[@]}" update -q
apt-get "${apt_options[@]}" install -y -q --no-install-recommends "${missing[@]}"
