#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds Debian's libmikmod with clang, AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer's coverage into build-sanitize/instrumented/prefix (static, once), then the
# sanitizer build with the harness fuzz_music_instrumented linked against it. Inside that
# library the fuzzer steers by its branches and ASan sees reads past its own buffers,
# which the harnesses on the system's library cannot. scripts/fuzz.sh then runs it too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
instrumented=$root/build-sanitize/instrumented
sources=$instrumented/src
"$root/ports/fetch-sources.sh" "$sources"
source "$root/ports/library.sh"

# Static, with only the no-sound driver, which the harness mixes through.
build_library libmikmod "$instrumented/prefix" "$instrumented/work" \
  "${mikmod_static_options[@]}" --disable-sdl \
  CC=clang CFLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -g -O1"

"$root/scripts/build-sanitize.sh" -DDEMO_FUZZ_INSTRUMENTED_MIKMOD="$instrumented/prefix" fuzz_music_instrumented
