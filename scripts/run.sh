#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"

if [ -x build/noctarix ]; then
  exec build/noctarix
fi
echo "built: build/noctarix-cli (command line); run build/noctarix-cli --help"
