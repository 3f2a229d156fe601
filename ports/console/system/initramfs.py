#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Writes the emulated board's initramfs: the console's world as the program meets it.

    initramfs.py OUT INIT MENU PACKAGE_FOLDER

/init (INIT), /usr/gp2x/gp2xmenu (MENU), the files of PACKAGE_FOLDER (demo.gpe and its
data files, as packaged) in /mnt/sd/demo, the folders init mounts on, and /dev/console for
the kernel to open before devtmpfs is there. An uncompressed cpio archive in the "newc"
format, written here so that no file needs root's ownership or a device node on the host.
"""
import itertools
import os
import stat
import sys

FOLDERS = ["dev", "proc", "sys", "tmp", "usr", "usr/gp2x", "mnt", "mnt/sd", "mnt/sd/demo"]
inodes = itertools.count(1)


def entry(name, mode, data=b"", rdev=(0, 0)):
    fields = [next(inodes), mode, 0, 0, 1, 0, len(data), 0, 0, rdev[0], rdev[1], len(name) + 1, 0]
    header = b"070701" + b"".join(b"%08X" % value for value in fields)
    record = header + name.encode() + b"\0"
    record += b"\0" * (-len(record) % 4) + data
    return record + b"\0" * (-len(record) % 4)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    out, init, menu, package = sys.argv[1:]
    records = [entry(folder, stat.S_IFDIR | 0o755) for folder in FOLDERS]
    records.append(entry("dev/console", stat.S_IFCHR | 0o600, rdev=(5, 1)))

    def add(name, path):
        with open(path, "rb") as source:
            records.append(entry(name, stat.S_IFREG | (0o755 if os.access(path, os.X_OK) else 0o644), source.read()))

    add("init", init)
    add("usr/gp2x/gp2xmenu", menu)
    for name in sorted(os.listdir(package)):
        add("mnt/sd/demo/" + name, os.path.join(package, name))
    records.append(entry("TRAILER!!!", 0))
    with open(out, "wb") as archive:
        archive.write(b"".join(records))


if __name__ == "__main__":
    main()
