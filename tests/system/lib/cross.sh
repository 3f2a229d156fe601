# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by the cross tests: the common session helpers (session.sh: cleanup, fail, a
# private X server, waiting for windows and processes), a private Wine prefix, the fixture
# data files and the console's stand-ins.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# make_fixtures DIR: gfx.dat and hm.dat stand-ins (no music.dat: the programs run silently).
make_fixtures() {
  python3 "$lib_dir/fixtures.py" "$1"
}

# use_wine PREFIX_DIR: a Wine prefix of this test's own, made once and kept in the build
# tree; headless and quick: no Mono or Gecko installers, no debug output.
use_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  cleanup_steps+=("WINEPREFIX='$1' wineserver -k 2>/dev/null")
  if [ ! -f "$WINEPREFIX/.made" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i >/dev/null 2>&1 || fail "wineboot could not make $WINEPREFIX"
    wineserver -w
    touch "$WINEPREFIX/.made"
  fi
}

# console_work_folder BUILD: prints a new folder, removed at exit, with the fixture data
# files and the console's menu stand-in (make_console_folder).
console_work_folder() {
  local work
  work=$(mktemp -d)
  make_fixtures "$work"
  make_console_folder "$work" "$1"
  echo "$work"
}

# make_console_folder DIR BUILD: in DIR, for in_console_namespace, an overlay that puts
# BUILD's menu stand-in at the console's menu path.
make_console_folder() {
  mkdir -p "$1/upper/gp2x" "$1/overlay-work"
  cp "$2/tests/menu_standin" "$1/upper/gp2x/gp2xmenu"
}

# in_console_namespace DIR COMMAND...: runs COMMAND from DIR (made by make_console_folder)
# in a private mount namespace where /usr/gp2x/gp2xmenu is our stand-in, which records its
# working folder and arguments in $DEMO_MENU_RECORD. Started as a background job (a
# subshell), it takes the subshell's place, so that $! is the program and a kill ends it.
in_console_namespace() {
  local namespace=(unshare -m /bin/sh -c 'mount -t overlay overlay -o "lowerdir=/usr,upperdir=$0/upper,workdir=$0/overlay-work" /usr &&
                                          cd "$0" && exec "$@"' "$@")
  [ "$BASHPID" = "$$" ] || exec "${namespace[@]}"
  "${namespace[@]}"
}

# expect_menu_started WHAT: the stand-in ran as the console starts its menu.
expect_menu_started() {
  local expected=$'cwd=/usr/gp2x\nargc=1\nargv[0]=/usr/gp2x/gp2xmenu'
  [ "$(cat "$DEMO_MENU_RECORD" 2>/dev/null)" = "$expected" ] ||
    fail "$1 did not hand over to /usr/gp2x/gp2xmenu as the console expects:
$(cat "$DEMO_MENU_RECORD" 2>/dev/null || echo '(the menu never ran)')"
}

# compare_frames EXPECTED_DIR DIR FRAMES WHAT: the probe's dumps of FRAMES (comma-separated,
# the first and the last among them) in DIR equal those in EXPECTED_DIR byte for byte, and
# show a moving picture.
compare_frames() {
  local frame name first=${3%%,*} last=${3##*,}
  for frame in ${3//,/ }; do
    name=$(printf 'frame-%05d.raw' "$frame")
    [ -s "$1/$name" ] || fail "the native build dumped no frame $frame"
    [ -s "$2/$name" ] || fail "$4 dumped no frame $frame"
    cmp -s "$1/$name" "$2/$name" || fail "frame $frame differs between $4 and the native build"
  done
  first=$(printf '%s/frame-%05d.raw' "$2" "$first")
  last=$(printf '%s/frame-%05d.raw' "$2" "$last")
  cmp -s "$first" "$last" && fail "the first and the last frame compared are the same"
  [ "$(tr -d '\0' <"$last" | wc -c)" -gt 0 ] || fail "the last frame compared is black"
}
