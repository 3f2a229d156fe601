#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Builds the emulated board that stands in for the console, for qemu's versatilepb (an
# ARM926 core), into BUILD/cross/console-system (BUILD defaults to build/), all from
# Debian's packages:
#   zImage, versatile-pb.dtb  Linux from linux-source-6.1: versatile_defconfig with
#                             kernel.config on top; built once per kernel source version
#                             and configuration (log: work/kernel.log)
#   init, gp2xmenu            our init and menu stand-in, static ARM programs (glibc)
# and, with a package folder (demo.gpe and its data files as packaged), the initramfs:
#   build.sh [BUILD] [PACKAGE_FOLDER INITRAMFS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
out=$build/cross/console-system
work=$out/work
mkdir -p "$work"
exec 9>"$out/.lock"
flock 9

tarball=/usr/src/linux-source-6.1.tar.xz
version=$(dpkg-query -W -f='${Version}' linux-source-6.1 2>/dev/null) ||
  { echo "linux-source-6.1 is not installed (scripts/install-deps.sh console installs it)" >&2; exit 1; }
make_kernel=(make -C "$work/linux" O="$work/kernel" ARCH=arm CROSS_COMPILE=arm-linux-gnueabi- -j"$(nproc)")
wanted="linux-source-6.1 $version $(md5sum <"$here/kernel.config")"

build_kernel() {
  [ -f "$out/.kernel" ] && [ "$(cat "$out/.kernel")" = "$wanted" ] && return 0
  echo "building Linux $version for the board into $out (log: $work/kernel.log)"
  local started=$SECONDS
  rm -rf "$work/kernel" "$out/.kernel"
  # The unpacked source is kept for the next configuration. Neither the documentation (but
  # for its Kconfig) nor the tools' tests are needed.
  if [ "$(cat "$work/linux/.unpacked" 2>/dev/null)" != "$version" ]; then
    rm -rf "$work/linux"
    mkdir -p "$work/linux"
    tar -xJf "$tarball" -C "$work/linux" --strip-components=1 \
      --exclude='*/Documentation/[!K]*' --exclude='*/tools/testing' --exclude='*/tools/perf'
    echo "$version" >"$work/linux/.unpacked"
  fi
  if ! { "${make_kernel[@]}" versatile_defconfig && cat "$here/kernel.config" >>"$work/kernel/.config" &&
         "${make_kernel[@]}" olddefconfig; } >"$work/kernel.log" 2>&1; then
    tail -n 40 "$work/kernel.log" >&2
    echo "configuring the kernel failed" >&2
    return 1
  fi
  # Every option asked for must have survived the dependencies.
  local line option wrong=()
  while read -r line; do
    case $line in
      CONFIG_*) grep -qx "$line" "$work/kernel/.config" || wrong+=("$line") ;;
      "# CONFIG_"*" is not set")
        option=${line#"# "}
        option=${option%" is not set"}
        ! grep -q "^$option=" "$work/kernel/.config" || wrong+=("$line") ;;
    esac
  done <"$here/kernel.config"
  if [ ${#wrong[@]} -gt 0 ]; then
    printf 'the kernel configuration does not take: %s\n' "${wrong[@]}" >&2
    return 1
  fi
  if ! "${make_kernel[@]}" zImage versatile-pb.dtb >>"$work/kernel.log" 2>&1; then
    tail -n 40 "$work/kernel.log" >&2
    echo "building the kernel failed" >&2
    return 1
  fi
  cp "$work/kernel/arch/arm/boot/zImage" "$work/kernel/arch/arm/boot/dts/versatile-pb.dtb" "$out/"
  cp "$work/kernel/.config" "$out/kernel.config"
  echo "built the kernel in $((SECONDS - started)) s"
  echo "$wanted" >"$out/.kernel"
}

# Away from 0x10000, where the console's program is linked (see init.c).
build_program() {
  local name=$1
  [ "$out/$name" -nt "$here/$name.c" ] && return 0
  arm-linux-gnueabi-gcc -static -Os -s -Wall -Wextra -Werror -Wl,-Ttext-segment=0x20000000 \
    -o "$out/$name" "$here/$name.c"
}

build_kernel
build_program init
build_program gp2xmenu
if [ $# -ge 3 ]; then
  python3 "$here/initramfs.py" "$3" "$out/init" "$out/gp2xmenu" "$2"
fi
echo "$out"
