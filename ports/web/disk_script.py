#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Writes demo-disk.js, what the page loads in place of its files when it is opened from disk
(a page at a file: address may load scripts but fetch nothing):
    disk_script.py OUT WORKLET FILE...
It sets window.demoDisk: the worklet's code as text, and each FILE (the program's wasm and the
data files) by its name, gzip-compressed and in base64, which demo.js decodes and unpacks with
the browser's DecompressionStream. A file that compresses better as the differences of its
bytes (the height map's rows, the music's samples) is packed so and named in `deltas`. The
same files give the same bytes (no time in the gzip header)."""
import base64
import gzip
import json
import os
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, worklet, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(worklet, encoding="utf-8") as source:
        lines = [
            "// Made by ports/web/disk_script.py: the page's files for a page opened from disk.",
            "'use strict';",
            "window.demoDisk = {",
            "  worklet: %s," % json.dumps(source.read()),
            "  files: {",
        ]
    deltas = []
    for name in files:
        with open(name, "rb") as data:
            plain = data.read()
        packed = gzip.compress(plain, 9, mtime=0)
        differences = gzip.compress(bytes((plain[i] - plain[i - 1]) & 255 if i else plain[0]
                                          for i in range(len(plain))), 9, mtime=0)
        if len(differences) < len(packed):
            packed = differences
            deltas.append(os.path.basename(name))
        lines.append("    %s: '%s'," % (json.dumps(os.path.basename(name)), base64.b64encode(packed).decode()))
    lines += ["  },", "  deltas: %s," % json.dumps(deltas), "};", ""]
    with open(out, "w", encoding="utf-8") as script:
        script.write("\n".join(lines))


if __name__ == "__main__":
    main()
