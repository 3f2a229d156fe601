# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2016
# Sourced by the console tests: a stand-in for the console's controls device /dev/GPIO,
# seen only inside a private mount namespace (root needed). qemu-arm passes open() to the
# host, so a program under it finds the stand-in too.
#
#   console_gpio_prepare "$work" [fifo|file]
#   in_console_gpio_namespace "$work" qemu-arm ./program &   # its /dev/GPIO is $work/GPIO
#   console_gpio_send "$work" 8                              # START down
#   console_gpio_send "$work"                                # all released
#
# The device answers each read with the word of the controls held; the stand-in gives one
# word per read, in the order sent. A FIFO (the default) holds words until they are read;
# sending blocks until the program has opened it, and gives up after
# CONSOLE_GPIO_SEND_TIMEOUT seconds (default 10). A file gives its words once each, then
# end-of-file, when the program keeps the last word.
console_gpio_lib=${BASH_SOURCE[0]}

# console_gpio_prepare DIR [fifo|file]: the stand-in DIR/GPIO and DIR/gpio-dev, the
# folders of the overlay that carries it into /dev.
console_gpio_prepare() {
  local dir=$1 kind=${2:-fifo}
  mkdir -p "$dir/gpio-dev/upper" "$dir/gpio-dev/work"
  rm -f "$dir/GPIO"
  case $kind in
    fifo) mkfifo "$dir/GPIO" ;;
    file) : >"$dir/GPIO" ;;
    *) echo "console_gpio_prepare: fifo or file, not $kind" >&2; return 1 ;;
  esac
}

# console_gpio_mount DIR: inside a private mount namespace, /dev becomes an overlay of
# itself, so every device stays, with DIR/GPIO bound at /dev/GPIO. A FIFO inside an overlay
# would be a pipe of its own, cut off from writers outside; a bind mount keeps it the same
# FIFO. The overlay hides the mounts below /dev (pts, shm, ...): they are moved back onto it.
console_gpio_mount() {
  local dir=$1 sub name kept=()
  for sub in /dev/*/; do
    sub=${sub%/}
    if [ -L "$sub" ] || ! mountpoint -q "$sub"; then continue; fi
    name=${sub#/dev/}
    mkdir -p "$dir/gpio-dev/keep/$name"
    mount --rbind "$sub" "$dir/gpio-dev/keep/$name" || return 1
    kept+=("$name")
  done
  : >"$dir/gpio-dev/upper/GPIO"
  mount -t overlay overlay \
    -o "lowerdir=/dev,upperdir=$dir/gpio-dev/upper,workdir=$dir/gpio-dev/work" /dev || return 1
  for name in ${kept[@]+"${kept[@]}"}; do
    mount --move "$dir/gpio-dev/keep/$name" "/dev/$name" || return 1
  done
  mount --bind "$dir/GPIO" /dev/GPIO
}

# in_console_gpio_namespace DIR COMMAND...: runs COMMAND where /dev/GPIO is DIR/GPIO.
in_console_gpio_namespace() {
  unshare -m bash -c 'source "$0" && console_gpio_mount "$1" && shift && exec "$@"' \
    "$console_gpio_lib" "$@"
}

# console_gpio_escapes [BIT...]: printf escapes for the 4 bytes of the word with those bits
# set, in the console's byte order (little-endian).
console_gpio_escapes() {
  local word=0 bit
  for bit in "$@"; do word=$((word | (1 << bit))); done
  printf '\\%03o' $((word & 255)) $((word >> 8 & 255)) $((word >> 16 & 255)) $((word >> 24 & 255))
}

# console_gpio_send DIR [BIT...]: appends the word with those bits set (none: all released),
# in one write, so that a reader never sees part of it.
console_gpio_send() {
  local dir=$1
  shift
  timeout "${CONSOLE_GPIO_SEND_TIMEOUT:-10}" bash -c 'printf "$1" >>"$0"' "$dir/GPIO" "$(console_gpio_escapes "$@")"
}
