#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The Debian package (scripts/package.sh runs this: WORK BUILD), the way Debian builds one:
# the project's files with ports/debian/debian as debian/, and a changelog of this version
# dated SOURCE_DATE_EPOCH. Its program is built with Debian's flags, which map the build
# folder's path away. Writes $DEMO_OUT/$DEMO_PACKAGE.
set -euo pipefail
work=$1 build=$2
tree=$work/hoarlight-$DEMO_VERSION
cp -a "$DEMO_PROJECT" "$tree"
cp -a "$tree/ports/debian/debian" "$tree/debian"
{
  echo "hoarlight ($DEMO_VERSION) unstable; urgency=medium"
  echo
  echo "  * Release $DEMO_VERSION of HOARLIGHT by SLEETWISE."
  echo
  echo " -- HOARLIGHT developers <hoarlight@example.org>  $(date -R -d "@$SOURCE_DATE_EPOCH")"
} >"$tree/debian/changelog"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="noautodbgsym parallel=$(nproc)" \
        dpkg-buildpackage -b -us -uc) >"$work/build.log" 2>&1; then
  cp "$work/build.log" "$build/debian-package.log"
  tail -n 40 "$build/debian-package.log" >&2
  echo "building $DEMO_PACKAGE failed; whole log: $build/debian-package.log" >&2
  exit 1
fi
cp "$work/$DEMO_PACKAGE" "$DEMO_OUT/$DEMO_PACKAGE"
