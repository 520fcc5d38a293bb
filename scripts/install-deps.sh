#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running
# (`scripts/install-deps.sh run`), for cross-compiling the Windows programs
# (`... windows`), or for all of that and testing (`... test`, the default).
# Runs apt-get as root, or through sudo.
set -euo pipefail

run_packages=(
  g++ cmake make pkg-config
  libfltk1.3-dev fonts-dejavu-extra
  x11-utils
)
windows_packages=(
  g++-mingw-w64-x86-64 cmake make googletest
)
test_packages=(
  libgtest-dev
  xvfb xdotool imagemagick
  clang libclang-rt-14-dev valgrind
  python3
  wine wine64 xclip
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
