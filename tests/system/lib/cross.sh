# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by the cross tests: the common session helpers (session.sh: cleanup, fail, a
# private X server, waiting for windows and processes), building a port, a private Wine
# prefix, the fixture data files, the console's stand-ins, and the proof every port gives
# (prove_port).
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# run_or_fail LOG WHAT COMMAND...: COMMAND with its output in LOG; should it fail, the end of
# LOG is shown and the test fails with "WHAT failed".
run_or_fail() {
  local log=$1 what=$2
  shift 2
  "$@" >"$log" 2>&1 || { tail -n 40 "$log"; fail "$what failed"; }
}

# build_port PORT [BUILD [LOG]]: ports/PORT/build.sh BUILD (default $build) through
# run_or_fail, logged in BUILD/cross-PORT-build.log, or in LOG: a test that builds a port
# while the port's own test may be building it keeps a log of its own.
build_port() {
  local tree=${2:-$build}
  run_or_fail "${3:-$tree/cross-$1-build.log}" "the $1 build" "$repo_root/ports/$1/build.sh" "$tree"
}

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

# prove_port [--frames LIST] NATIVE WHAT WORK START...: the three things a target shows before
# it ships, for the program that START... runs (WHAT in messages). NATIVE (handheld or
# desktop) names the native build of $build to compare with, and so how a run ends: handing
# over to the console's menu, or with status 0 after a quit control and 1 after an error.
# Each run has a folder in WORK with data/'s gfx.dat and hm.dat (no music.dat: silent), and
# for the handheld the menu stand-in (make_console_folder):
#   native, frames    demo-NATIVE under the preloaded probe (with no pause between frames),
#                     then the target's probed program: each dumps the frames of LIST
#                     (ascending; 1,2,3,4,5,60,299,300 by default) and gets Escape after the
#                     last. The target's frames are the native ones byte for byte
#                     (compare_frames); in both runs no frame follows the Escape and the run
#                     ends as it should; the data files are left as they were.
#   button-8, button-14   keys and the other joystick buttons, pressed and released, leave
#                     the probed program running; joystick button 8, or 14, ends it in the
#                     frame that polls it (should it not, Escape comes after frame 20).
#   without-gfx.dat, without-hm.dat   the plain program without that file: its message
#                     names the file, and the run ends as after an error with no frame
#                     drawn (seen where START dumps frames of the plain program too).
# START... PROGRAM runs PROGRAM (demo-NATIVE-probed, or demo-NATIVE) from the run's folder to
# its end in the environment it is given (the probe's variables, DEMO_PROBE_DIR relative to
# the folder; DEMO_MENU_RECORD), prints what the program says where the target shows it, and
# returns the program's status. Its output is in the run's output.log.
prove_port() {
  # Its variables are named proof_*: START's functions see them (bash's scoping).
  local proof_frames=1,2,3,4,5,60,299,300
  if [ "$1" = --frames ]; then
    proof_frames=$2
    shift 2
  fi
  local proof_what=$2 proof_work=$3 proof_run proof_file proof_key proof_button proof_others=""
  prove_native=$1
  shift 3
  local proof_last=${proof_frames##*,}
  [ -x "$build/demo-$prove_native" ] || fail "no native demo-$prove_native in $build"

  DEMO_PROBE_DUMP_FRAMES=$proof_frames,$((proof_last + 1)) DEMO_PROBE_QUIT_AFTER=$proof_last DEMO_PROBE_EVENTS='' \
    prove_run "$proof_work/native" "" "demo-$prove_native" prove_native_program
  prove_ended "$proof_work/native" "the native build" 0
  DEMO_PROBE_DUMP_FRAMES=$proof_frames,$((proof_last + 1)) DEMO_PROBE_QUIT_AFTER=$proof_last DEMO_PROBE_EVENTS='' \
    prove_run "$proof_work/frames" "" "demo-$prove_native-probed" "$@"
  prove_ended "$proof_work/frames" "$proof_what after Escape" 0
  for proof_run in native frames; do
    [ -e "$(printf '%s/%s/frames/frame-%05d.raw' "$proof_work" $proof_run $((proof_last + 1)))" ] &&
      fail "the $proof_run run drew frame $((proof_last + 1)) after Escape"
  done
  compare_frames "$proof_work/native/frames" "$proof_work/frames/frames" "$proof_frames" "$proof_what"
  for proof_file in gfx.dat hm.dat; do
    cmp -s "$repo_root/data/$proof_file" "$proof_work/frames/$proof_file" ||
      fail "$proof_what did not leave $proof_file as it was"
  done

  for proof_key in 13 32 97 276 282; do proof_others+="2:keydown:$proof_key,3:keyup:$proof_key,"; done
  for proof_button in 0 1 2 3 4 5 6 7 9 10 11 12 13 15; do
    proof_others+="2:joydown:$proof_button,3:joyup:$proof_button,"
  done
  proof_others+="3:keyup:27,3:joyup:8,3:joyup:14"
  for proof_button in 8 14; do
    proof_run=$proof_work/button-$proof_button
    DEMO_PROBE_DUMP_FRAMES=1,4,5 DEMO_PROBE_QUIT_AFTER=20 DEMO_PROBE_EVENTS=$proof_others,5:joydown:$proof_button \
      prove_run "$proof_run" "" "demo-$prove_native-probed" "$@"
    [ -s "$proof_run/frames/frame-00001.raw" ] ||
      fail "$proof_what did not start for the controls: $(prove_said "$proof_run")"
    [ -s "$proof_run/frames/frame-00004.raw" ] ||
      fail "keys or joystick buttons other than 8 and 14 ended $proof_what: $(prove_said "$proof_run")"
    [ -e "$proof_run/frames/frame-00005.raw" ] &&
      fail "joystick button $proof_button did not end $proof_what in the frame that polled it"
    prove_ended "$proof_run" "$proof_what after joystick button $proof_button" 0
  done

  for proof_file in gfx.dat hm.dat; do
    proof_run=$proof_work/without-$proof_file
    DEMO_PROBE_DUMP_FRAMES=1 DEMO_PROBE_QUIT_AFTER=1 DEMO_PROBE_EVENTS='' \
      prove_run "$proof_run" "$proof_file" "demo-$prove_native" "$@"
    grep -q "^demo: cannot use $proof_file: " "$proof_run/output.log" ||
      fail "without $proof_file, $proof_what did not name it: $(prove_said "$proof_run")"
    [ -e "$proof_run/frames/frame-00001.raw" ] && fail "without $proof_file, $proof_what drew a frame"
    prove_ended "$proof_run" "$proof_what without $proof_file" 1
  done
  echo "$proof_what: the native demo-$prove_native's frames $proof_frames byte for byte; Escape and joystick" \
    "buttons 8 and 14 end it, other keys and buttons do not; without gfx.dat or hm.dat its message names the file"
}

# prove_run FOLDER MISSING PROGRAM START...: one run of prove_port's in a new FOLDER holding
# the data files but MISSING (a name, or ""); sets run_status.
prove_run() {
  local proof_folder=$1 proof_missing=$2 proof_program=$3 proof_back=$PWD proof_file
  shift 3
  mkdir -p "$proof_folder/frames"
  for proof_file in gfx.dat hm.dat; do
    [ "$proof_file" = "$proof_missing" ] || cp "$repo_root/data/$proof_file" "$proof_folder/"
  done
  [ "$prove_native" = desktop ] || make_console_folder "$proof_folder" "$build"
  cd "$proof_folder" || fail "no folder $proof_folder"
  run_status=0
  DEMO_PROBE_DIR=frames DEMO_MENU_RECORD=$proof_folder/menu-record "$@" "$proof_program" >output.log 2>&1 </dev/null ||
    run_status=$?
  cd "$proof_back"
}

# prove_native_program PROGRAM: the native build under the preloaded probe, its frames
# without the pause after each (the comparisons go far into the run).
prove_native_program() {
  local proof_command=(env LD_PRELOAD="$build/tests/demo_probe.so" DEMO_PROBE_NO_DELAY=1 SDL_VIDEODRIVER=dummy
                       SDL_AUDIODRIVER=dummy "$build/$1")
  if [ "$prove_native" = handheld ]; then
    in_console_namespace "$PWD" "${proof_command[@]}"
  else
    "${proof_command[@]}"
  fi
}

# prove_ended FOLDER WHAT STATUS: the run in FOLDER ended as the native build's runs end with
# STATUS: the console's menu took over, or the program ended with STATUS.
prove_ended() {
  if [ "$prove_native" = handheld ]; then
    [ -s "$1/menu-record" ] || fail "$2 did not hand over to the menu: $(prove_said "$1")"
    DEMO_MENU_RECORD=$1/menu-record expect_menu_started "$2"
  else
    [ "$run_status" = "$3" ] || fail "$2 ended with status $run_status, not $3: $(prove_said "$1")"
  fi
}

# prove_said FOLDER: the end of what the run in FOLDER printed.
prove_said() {
  echo
  tail -n 15 "$1/output.log"
}
