#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Configures and builds build-sanitize/: everything again with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, plus the libFuzzer harnesses. Arguments name targets to build
# (default: all); those starting with -D go to cmake (they stay in its cache).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
options=() targets=()
for argument in "$@"; do
  case $argument in
    -D*) options+=("$argument") ;;
    *) targets+=(--target "$argument") ;;
  esac
done
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDEMO_SANITIZE=ON -DDEMO_FUZZ=ON "${options[@]}" >/dev/null
cmake --build "$root/build-sanitize" -j"$(nproc)" "${targets[@]}"
