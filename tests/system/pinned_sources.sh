#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The cross recipes' pinned sources and library stamps, offline: ports/fetch-sources.sh with
# stand-ins for apt-get and apt-cache that serve a small source package (and the deb-src
# entries it adds where there are none), and build_library (ports/library.sh) on that package,
# whose configure and Makefile are a few lines of shell.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")

# fetch-sources.sh reads the pin file beside it: a copy of the script in a folder of its own.
repo=$work/repo
mkdir -p "$repo/ports"
cp "$repo_root/ports/fetch-sources.sh" "$repo/ports/"
pins=$repo/ports/sources.txt
sources=$work/src

# The archive: archive/PACKAGE/VERSION/ holds the files apt-get source would download.
archive=$work/archive
mkdir -p "$work/bin"
cat >"$work/bin/apt-cache" <<EOF
#!/bin/sh
# showsrc [--only-source] PACKAGE
package=\$(echo "\$@" | awk '{ print \$NF }')
echo "Package: \$package"
ls "$archive/\$package" 2>/dev/null | sed 's/^/Version: /'
EOF
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
# source --download-only [--tar-only] PACKAGE=VERSION, in the folder to download into
echo "\$@" >>"$work/apt-get.log"
for argument; do
  case \$argument in
    *=*) cp "$archive/\${argument%%=*}/\${argument#*=}"/* . ;;
  esac
done
EOF
chmod +x "$work/bin/apt-cache" "$work/bin/apt-get"
export PATH=$work/bin:$PATH

# add_version VERSION TEXT: widget's upstream tarball of VERSION (Debian revision -1) in the
# archive, its hello.txt holding TEXT; prints the tarball's sha256.
add_version() {
  local upstream=${1%-*} folder=$work/make/widget-${1%-*}
  mkdir -p "$folder" "$archive/widget/$1"
  echo "$2" >"$folder/hello.txt"
  cat >"$folder/configure" <<'EOF'
#!/bin/sh
prefix=${1#--prefix=}
shift
printf 'all:\n\tcp hello.txt built.txt\ninstall:\n\tmkdir -p %s\n\tcp built.txt %s/widget.txt\n' \
  "$prefix" "$prefix" >Makefile
echo "$*" >configured-with
EOF
  chmod +x "$folder/configure"
  tar -czf "$archive/widget/$1/widget_$upstream.orig.tar.gz" -C "$work/make" "widget-$upstream"
  sha256sum <"$archive/widget/$1/widget_$upstream.orig.tar.gz" | cut -d' ' -f1
}
pin() {  # VERSION SHA256
  printf '# the pins\nwidget  %s  %s  widget_%s.orig.tar.gz\n' "$1" "$2" "${1%-*}" >"$pins"
}
fetch() {  # runs fetch-sources.sh: its status, its error output in $work/fetch.err
  bash "$repo/ports/fetch-sources.sh" "$sources" 2>"$work/fetch.err"
}
apt_calls() {
  wc -l <"$work/apt-get.log" 2>/dev/null || echo 0
}

# Fetching: the pinned version's files, checked, kept beside the tree; once.
hash1=$(add_version 1.0-1 one)
pin 1.0-1 "$hash1"
fetch || fail "fetching the pinned widget 1.0-1 failed: $(cat "$work/fetch.err")"
grep -q -- "--tar-only.* widget=1.0-1$" "$work/apt-get.log" ||
  fail "apt-get was not asked for the pinned version alone: $(cat "$work/apt-get.log")"
[ -f "$sources/widget/widget_1.0.orig.tar.gz" ] || fail "the fetched tarball is not kept"
[ "$(cat "$sources/widget/tree/hello.txt" 2>/dev/null)" = one ] || fail "widget 1.0-1 was not unpacked into tree/"
fetch || fail "a second fetch failed"
[ "$(apt_calls)" = 1 ] || fail "fetched again with the pin unchanged"

# A pin the archive does not match stops the fetch with a message that names both sides, and
# leaves no stamp behind.
wrong=$(printf '%064d' 0)
expect_refused() {  # WHAT EXPECTED_MESSAGE
  if fetch; then fail "fetch-sources.sh accepted $1"; fi
  grep -qF -- "$2" "$work/fetch.err" || fail "$1: the message was '$(cat "$work/fetch.err")', not '$2'"
  [ ! -f "$sources/widget.stamp" ] || [ "$(cat "$sources/widget.stamp")" != "$(awk '!/^#/' "$pins")" ] ||
    fail "$1: stamped as fetched"
}
pin 1.0-1 "$wrong"
expect_refused "a tarball of another sha256" \
  "widget 1.0-1: widget_1.0.orig.tar.gz has sha256 $hash1, ports/sources.txt pins $wrong"
pin 1.1-1 "$hash1"
expect_refused "a version the archive lacks" "widget: ports/sources.txt pins version 1.1-1; the archive has 1.0-1"

# build_library: built once; built again, from fresh sources, when the patch, the configure
# options or the source change.
pin 1.0-1 "$hash1"
fetch || fail "fetching widget 1.0-1 again failed: $(cat "$work/fetch.err")"
source "$repo_root/ports/library.sh"
prefix=$work/prefix
patch_file=$work/widget.patch
prepare_widget() { patch -p1 -s <"$patch_file"; }
set_patch() {  # TEXT: the patch turns hello.txt's "one" into TEXT
  printf -- '--- a/hello.txt\n+++ b/hello.txt\n@@ -1 +1 @@\n-one\n+%s\n' "$1" >"$patch_file"
}
build() {  # OPTION: builds widget with the patch and OPTION; prints what it built, or nothing
  local output
  output=$(prepare=prepare_widget prepare_inputs=$patch_file build_library widget "$prefix" "$work/build" "$1") ||
    fail "build_library failed: $output $(cat "$work/build/widget.log" 2>/dev/null)"
  if grep -q "^building widget" <<<"$output"; then
    echo "$(cat "$prefix/widget.txt") $(cat "$work/build/widget/configured-with")"
  fi
}
set_patch patched
steps=(
  # change before the build | build option | what it builds ("" for nothing)
  ""                        --a            "patched --a"
  ""                        --a            ""
  "set_patch repatched"     --a            "repatched --a"
  ""                        --b            "repatched --b"
)
for ((i = 0; i < ${#steps[@]}; i += 3)); do
  ${steps[i]}
  built=$(build "${steps[i + 1]}")
  [ "$built" = "${steps[i + 2]}" ] ||
    fail "step $((i / 3 + 1)) (${steps[i]:-no change}, ${steps[i + 1]}) built '$built', not '${steps[i + 2]}'"
done

# A new pin: fetched again, and the library rebuilt from it.
hash2=$(add_version 1.1-1 $'one\n# 1.1')
pin 1.1-1 "$hash2"
fetch || fail "fetching the new pin widget 1.1-1 failed: $(cat "$work/fetch.err")"
[ "$(tail -n 1 "$sources/widget/tree/hello.txt")" = "# 1.1" ] || fail "the new pin was not unpacked"
built=$(build --b)
[ "$built" = "$(printf 'repatched\n# 1.1') --b" ] || fail "after a new pin, build_library built '$built'"

# A machine with no deb-src entries: fetch-sources.sh adds them for the mirror that serves
# bookworm/main, with the keyring that mirror's entries name, or none when they name none (a
# plain sources.list). Each case in a mount namespace with an /etc/apt of its own.
mkdir -p "$work/bin-without-deb-src"
cat >"$work/bin-without-deb-src/apt-cache" <<EOF
#!/bin/sh
case \$1 in
  policy) echo " 500 http://mirror.example/debian bookworm/main amd64 Packages" ;;
  showsrc) [ ! -f /etc/apt/sources.list.d/demo-deb-src.sources ] || exec "$work/bin/apt-cache" "\$@" ;;
esac
EOF
chmod +x "$work/bin-without-deb-src/apt-cache"
deb_src_cases=(
  # file under /etc/apt | its entry | the keyring the added entry names
  sources.list "deb http://mirror.example/debian bookworm main" ""
  sources.list "deb [signed-by=/usr/share/keyrings/example.gpg] http://mirror.example/debian bookworm main"
    /usr/share/keyrings/example.gpg
  sources.list.d/debian.sources
    $'Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/example.gpg'
    /usr/share/keyrings/example.gpg
)
for ((i = 0; i < ${#deb_src_cases[@]}; i += 3)); do
  file=${deb_src_cases[i]} entry=${deb_src_cases[i + 1]} keyring=${deb_src_cases[i + 2]}
  case_sources=$work/src-without-deb-src-$i
  printf '%s\n' "$entry" >"$work/entry"
  added=$(PATH=$work/bin-without-deb-src:$PATH unshare -m bash -c '
    set -e
    mount -t tmpfs tmpfs /etc/apt
    mkdir /etc/apt/sources.list.d
    cp "$1/entry" "/etc/apt/$2"
    bash "$1/repo/ports/fetch-sources.sh" "$3" 2>"$1/fetch.err"
    cat /etc/apt/sources.list.d/demo-deb-src.sources' _ "$work" "$file" "$case_sources") ||
    fail "with $file holding '$entry', fetch-sources.sh failed: $(cat "$work/fetch.err")"
  expected="Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm
Components: main${keyring:+
Signed-By: $keyring}"
  [ "$added" = "$expected" ] || fail "with $file holding '$entry', it added '$added', not '$expected'"
  cmp -s "$case_sources/widget/tree/hello.txt" "$sources/widget/tree/hello.txt" ||
    fail "with $file holding '$entry', widget was not fetched"
done
echo "PASS"
