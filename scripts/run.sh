#!/usr/bin/env bash
# Sets up, builds and starts the program: the dialog where a display can be
# opened; otherwise the command line does the main job on the bundled sample
# (convert an IES file, then fill the result) in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build -DNOCTARIX_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 && [ -x build/noctarix ]; then
  exec build/noctarix
fi

echo "no display: running the command line on examples/street-light.ies instead of the dialog"
cli=$PWD/build/noctarix-cli
work=$(mktemp -d)
cp examples/street-light.ies "$work/"
cd "$work"
set -x
"$cli" convert --quiet street-light.ies
"$cli" fill --quiet street-light.ies.ldt
{ set +x; } 2>/dev/null
echo "outputs in $work:"
ls -l "$work"
