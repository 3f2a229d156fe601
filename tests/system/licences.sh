#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Every file of the project says under which licence it is, in the REUSE way
# (reuse lint: SPDX lines in the file or an entry of .reuse/dep5; each licence named has its
# text in LICENSES/, and each text there is used), and LICENSE at the top is the MIT text of
# LICENSES/MIT.txt. A new file needs its two SPDX lines (docs/releases.md). The Debian package's
# copyright file gives our changes to other people's libraries their licences.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"
cd "$repo_root"
report=$(reuse lint 2>&1) || fail "reuse lint:
$(grep -v '^$' <<<"$report" | sed -n '1,60p')"
cmp -s LICENSE LICENSES/MIT.txt || fail "LICENSE and LICENSES/MIT.txt differ"
# Our changes to third-party sources say their licence in a FILE.license; the Debian package's
# copyright file, which carries the whole source, must give each the same licence.
unmatched=$(git ls-files '*.license' | python3 -c '
import fnmatch, re, sys
debian_name = {"LGPL-2.1-or-later": "LGPL-2.1+", "LGPL-2.0-or-later": "LGPL-2+"}
stanzas = []
for stanza in open("ports/debian/debian/copyright").read().split("\n\n"):
    files = re.search(r"^Files:((?:.*\n?)(?:[ \t]+\S.*\n?)*)", stanza, re.M)
    licence = re.search(r"^License: (\S+)", stanza, re.M)
    if files and licence:
        stanzas.append((files.group(1).split(), licence.group(1)))
for sidecar in sys.stdin.read().split():
    # (the tag written in two pieces, so that reuse does not take this line for one)
    named = re.search("SPDX-" + r"License-Identifier: (\S+)", open(sidecar).read()).group(1)
    path = sidecar[:-len(".license")]
    given = [lic for patterns, lic in stanzas if any(fnmatch.fnmatchcase(path, p) for p in patterns)]
    if not given or given[-1] != debian_name.get(named, named):
        print("%s: %s, but the Debian copyright says %s" % (path, named, given[-1] if given else "nothing"))
')
[ -z "$unmatched" ] || fail "ports/debian/debian/copyright does not match the licences beside our changes:
$unmatched"
echo "reuse lint: every file states its licence"
