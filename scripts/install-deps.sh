#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running
# (`scripts/install-deps.sh run`), for cross-compiling the Windows programs
# (`... windows`), or for all of that and testing (`... test`, the default).
# Runs apt-get as root, or through sudo.
#
# Packages are installed without their recommendations, so every package a
# step needs is named here, each with the reason it is there.
set -euo pipefail

run_packages=(
  g++ cmake make        # the compiler and the build
  libfltk1.3-dev        # the dialog's toolkit (headers, libraries, CMake package)
  fluid                 # FLTK's CMake package refuses to load without /usr/bin/fluid
                        # (libfltk1.3-dev only recommends it); we never run it
  fonts-dejavu-extra    # the dialog's font, DejaVu Sans Condensed
  x11-utils             # xdpyinfo: whether a display can be opened
)
windows_packages=(
  g++-mingw-w64-x86-64  # the cross compiler and windres, for the Windows programs
  cmake make
  g++                   # builds the program that writes the dialog's resource script
  googletest            # GoogleTest's sources, built with the cross compiler
)
test_packages=(
  libgtest-dev          # GoogleTest for the Linux build
  xvfb                  # the virtual X server of the dialog tests
  xdotool               # drives the dialog programs from outside
  xclip                 # the clipboard test of the dialog
  imagemagick           # `import`: the README's screenshots of the dialog
  clang libclang-rt-14-dev  # libFuzzer (scripts/fuzz.sh)
  valgrind              # the leak check of the command line
  python3               # tests/golden/make_golden.py, the goldens' generator
  wine wine64           # runs the Windows tests and programs
  fonts-wine            # Windows fonts for Wine: the dialog's MS Sans Serif (scripts/wine-fonts.sh)
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  *) packages=("${run_packages[@]}" "${windows_packages[@]}" "${test_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
