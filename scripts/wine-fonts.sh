#!/usr/bin/env bash
# Usage: scripts/wine-fonts.sh WINEPREFIX
# Copies Wine's own Windows fonts (Debian's fonts-wine: MS Sans Serif,
# Tahoma, Courier, ...) into the prefix's Fonts folder, where Wine looks for
# them; without them every Windows face falls back to a wider Linux font.
set -euo pipefail
fonts="$1/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -u /usr/share/wine/fonts/* "$fonts/"
