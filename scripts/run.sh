#!/usr/bin/env bash
# Usage: scripts/run.sh [FOLDER]
# Sets up, builds and starts the program: the dialog where a display can be
# opened, with FOLDER (default: the folder run.sh is started from) as its
# working folder, so that the names typed into it are those of FOLDER's files.
# Without a display the command line does the main job on the bundled sample
# instead (convert an IES file, then fill the result) in a temporary folder.
set -euo pipefail

usage="usage: scripts/run.sh [FOLDER]"
case "${1:-}" in
  -h | --help) echo "$usage"; exit 0 ;;
esac
if [ $# -gt 1 ]; then
  echo "$usage" >&2
  exit 2
fi
folder=${1:-$PWD}
if [ ! -d "$folder" ]; then
  echo "scripts/run.sh: $folder: not a folder" >&2
  exit 2
fi
folder=$(cd "$folder" && pwd)
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build -DNOCTARIX_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 && [ -x build/noctarix ]; then
  program=$PWD/build/noctarix
  cd "$folder"
  echo "starting the dialog in $folder"
  exec "$program"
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
