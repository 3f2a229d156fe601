#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Every file of the project says under which licence it is, in the REUSE way
# (reuse lint: SPDX lines in the file or an entry of .reuse/dep5; each licence named has its
# text in LICENSES/, and each text there is used), and LICENSE at the top is the MIT text of
# LICENSES/MIT.txt. A new file needs its two SPDX lines (docs/releases.md).
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"
cd "$repo_root"
report=$(reuse lint 2>&1) || fail "reuse lint:
$(grep -v '^$' <<<"$report" | sed -n '1,60p')"
cmp -s LICENSE LICENSES/MIT.txt || fail "LICENSE and LICENSES/MIT.txt differ"
echo "reuse lint: every file states its licence"
