#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The console's package's program (scripts/package.sh runs this: FOLDER BUILD): its menu starts
# programs named *.gpe. Only the debug information goes: the symbol table keeps the ARM mapping
# symbols that tell code from data to a disassembler.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/ports/console/build.sh" "$2" >/dev/null
arm-linux-gnueabi-strip -g -o "$1/demo.gpe" "$2/cross/console/demo/demo-handheld"
