#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Installs what is missing on Debian 12 from the lists in scripts/packages/ (one package a
# line; '#' starts a comment) and the 'packages' of the ports' declarations
# (ports/<port>/port.txt). Needs root.
#   install-deps.sh          every list and every port: what the builds, the tests and the tools need
#   install-deps.sh NAME...  only those: a list (scripts/packages/NAME.txt, e.g. base for
#                            building and running) or a port (ports/NAME/port.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../ports/ports.sh"
lists=() ports=()
for name in "$@"; do
  if [ -f "$here/packages/$name.txt" ]; then
    lists+=("$here/packages/$name.txt")
  elif [ -f "$ports_root/$name/port.txt" ]; then
    ports+=("$name")
  else
    echo "install-deps.sh: '$name' is neither a package list scripts/packages/$name.txt nor a port ports/$name/port.txt" >&2
    exit 2
  fi
done
if [ $# -eq 0 ]; then
  lists=("$here"/packages/*.txt)
  mapfile -t ports < <(port_names)
fi
mapfile -t wanted < <(
  { [ ${#lists[@]} -eq 0 ] || sed -e 's/#.*//' "${lists[@]}"
    for port in ${ports[@]+"${ports[@]}"}; do port_field "$port" packages; done
  } | tr ' \t' '\n\n' | sed '/^$/d' | sort -u)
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
