#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# scripts/capture.sh on a 2-second capture: the files' streams, sizes, rates and lengths
# with ffprobe; the lossless master's frames against render_frames' pictures and its sound
# against demo-desktop's own; the upload files' colours; the preview animation
# (lib/capture_check.py). Argument: the build folder.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$(bash "$root/scripts/capture.sh" --help)
# The help gives the default length for the committed module: one pass, rounded up to
# whole frames, and 100 frames more.
"$build/tools/render_music" "$root/data" "$work/music.raw"
default=$(awk -v b="$(stat -c %s "$work/music.raw")" 'BEGIN { printf "%.0f", (int((b / 4 + 440) / 441) + 100) / 50 }')
grep -q "default is one pass of the music plus 2 s: $default s for the" <<<"$help" ||
  fail "--help does not give the default length, $default s"
status=0
bash "$root/scripts/capture.sh" "$work/never" 2x 2>"$work/error" || status=$?
[ $status -eq 2 ] && grep -q "SECONDS must be a positive number" "$work/error" ||
  fail "a bad length gave status $status and: $(cat "$work/error")"

DEMO_CAPTURE_TOOLS=$build/tools bash "$root/scripts/capture.sh" "$work/out" 2 >"$work/log" ||
  fail "capture.sh failed: $(cat "$work/log")"
cat "$work/log"
for file in hoarlight.mkv hoarlight-1280x960.mp4 hoarlight-1440x1080.mp4 hoarlight-1280x960.webm preview.webp; do
  grep -q "$work/out/$file .* MB .* s$" "$work/log" || fail "the closing list does not give $file's size and length"
done
python3 "$here/lib/capture_check.py" "$build" "$work/out" 100 "$work"
