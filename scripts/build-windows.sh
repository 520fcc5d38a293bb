#!/usr/bin/env bash
# Cross-compiles the Windows programs with Debian's mingw-w64 into
# build-windows/ (noctarix.exe, the dialog; noctarix-cli.exe, the command
# line; static C++ and GCC runtimes) and packs them with the README and a
# sample file into build-windows/noctarix-<version>-win64.zip, which unpacks
# into one folder noctarix-<version>-win64/. Installs what it
# needs with apt-get. Extra arguments go to CMake (-DNOCTARIX_TESTS=ON builds
# the unit tests too, which ctest runs through Wine).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DNOCTARIX_TESTS=OFF "$@" >/dev/null
cmake --build build-windows -j "$(nproc)"
(cd build-windows && cpack -G ZIP >/dev/null)

# Every entry of the zip lies in the one folder named like the zip.
for zip in build-windows/noctarix-*-win64.zip; do
  folder=$(basename "$zip" .zip)
  if stray=$(cd build-windows && cmake -E tar tf "$(basename "$zip")" | grep -v "^$folder/"); then
    echo "$zip: entries outside $folder/:" >&2
    echo "$stray" >&2
    exit 1
  fi
done
ls build-windows/noctarix.exe build-windows/noctarix-cli.exe build-windows/noctarix-*-win64.zip
