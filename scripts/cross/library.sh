# Sourced by the cross build scripts: the set-up of one target's folders, and building one
# autotools library from the unpacked Debian sources into a prefix, once per build tree.

# enter_cross_target ROOT BUILD TARGET: sets cross, prefix and sources for BUILD/cross/TARGET,
# fetches the sources, takes the target's lock (one build of it at a time) and points PATH
# and pkg-config at the target's prefix first, so the host's -config scripts are not found.
enter_cross_target() {
  cross=$2/cross
  prefix=$cross/$3/prefix
  sources=$cross/src
  "$1/scripts/cross/fetch-sources.sh" "$sources"
  mkdir -p "$cross/$3"
  exec 9>"$cross/$3/.lock"
  flock 9
  export PATH="$prefix/bin:$PATH"
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
  export PKG_CONFIG_PATH=""
}

# build_library SOURCE_NAME PREFIX WORK_DIR CONFIGURE_ARGUMENTS...
# SOURCE_NAME is the Debian source package fetched by fetch-sources.sh into $sources.
# A stamp in PREFIX records the arguments; a change of them rebuilds the library.
# make_targets and install_targets, when set, replace make's default goal and "install".
build_library() {
  local name=$1 prefix=$2 work=$3
  shift 3
  local stamp="$prefix/.built-$name" wanted="$* ${make_targets:-} ${install_targets:-}"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  echo "building $name into $prefix (log: $work/$name.log)"
  rm -rf "${work:?}/$name"
  mkdir -p "$work" "$prefix"
  cp -a "$sources/$name/tree" "$work/$name"
  local started=$SECONDS
  if ! (cd "$work/$name" && ./configure --prefix="$prefix" "$@" && make -j"$(nproc)" ${make_targets:-} &&
                                 make ${install_targets:-install}) \
      >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log" >&2
    echo "building $name failed; whole log: $work/$name.log" >&2
    return 1
  fi
  echo "built $name in $((SECONDS - started)) s"
  echo "$wanted" >"$stamp"
}
