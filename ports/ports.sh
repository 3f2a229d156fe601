# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Sourced by the scripts that serve every port: reads the ports' declarations,
# ports/<port>/port.txt. A declaration is lines of a key and its words ('#' starts a
# comment); a key may come on several lines, and one not there means none. The keys:
#   packages WORD...      Debian packages its build and tests need (scripts/install-deps.sh)
#   program FILE          the CMake file the top CMakeLists.txt includes when the build
#                         uses the port's toolchain.cmake (what the port adds to its program)
#   libraries SOURCE...   third-party sources (ports/sources.txt) it builds and links in;
#                         their licences travel in its package (ports/licences.txt)
#   release WAY           how the release rebuild from the source archive treats those
#                         libraries: 'rebuilt' anew from the archive, or 'copied' from the
#                         build tree and only the program compiled anew
#   package FILE          the release file it ships (@VERSION@ and @ARCH@ filled in). A .zip
#                         or .tar.gz is its ports/<port>/package.sh's folder demo/ completed
#                         with the data files, its readme.txt and the licences; any other
#                         file that script makes itself
#   needs PORT...         ports whose packages its package.sh takes from
#   contents FILE...      what its package's demo/ holds besides the licences
#   readme_licence TEXT   the licence its package's readme names for the program
#   readme_line_ends crlf the readme in its package with Windows line ends
#   package_run FILE      a script that runs the unpacked package (cross_packages):
#                         FILE UNPACKED_FOLDER BUILD
#   test NAME SECONDS [builds]  a cross test of its folder and its length on a fresh build
#                         tree, for their order; 'builds': the test that builds the port's
#                         libraries, which the release checks wait for

ports_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# port_names: every port that declares itself, one a line.
port_names() {
  local declaration
  for declaration in "$ports_root"/*/port.txt; do
    [ -f "$declaration" ] && basename "$(dirname "$declaration")"
  done
}

# port_field PORT KEY: the words of each KEY line of PORT's declaration, a line each.
port_field() {
  local declaration=$ports_root/$1/port.txt
  [ -f "$declaration" ] || { echo "ports.sh: no declaration $declaration" >&2; return 2; }
  sed -e 's/#.*//' "$declaration" | awk -v key="$2" '$1 == key { $1 = ""; sub(/^ +/, ""); sub(/ +$/, ""); print }'
}

# port_package PORT VERSION: the file name of PORT's release package, if it ships one.
port_package() {
  port_field "$1" package | sed -e "s/@VERSION@/$2/g" -e "s/@ARCH@/$(dpkg --print-architecture)/g"
}

# licence_files SOURCE: the licence files of a third-party source, "FILE NAME" a line: the file
# in its unpacked tree and its name in a package's licences/ (ports/licences.txt); none if the
# table has no line of it.
licence_files() {
  awk -v source="$1" '!/^#/ && $1 == source { print $2, $3 }' "$ports_root/licences.txt"
}

# ports_with KEY: the ports whose declaration has KEY.
ports_with() {
  local port
  for port in $(port_names); do
    [ -z "$(port_field "$port" "$1")" ] || echo "$port"
  done
}
