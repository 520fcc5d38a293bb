#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build with warnings as
# errors, then the Windows programs cross-compiled and tested under Wine, once
# under the address and undefined-behaviour sanitizers, then the fuzz targets
# for a bounded time. GUI tests run in a virtual X server started here.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

xvfb_pid=""
wine_started=""
cleanup() {
  [ -n "$wine_started" ] && wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  # -displayfd: the server takes a display number that is really free (on
  # this host and in every network namespace that shares its abstract
  # sockets) and writes it once it accepts clients. -noreset: it does not
  # reset when its last client leaves, so a test program that connects just
  # after another one disconnected never meets a server in its reset.
  number_file=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do grep -qx '[0-9]\+' "$number_file" && break; sleep 0.1; done
  number=$(grep -x '[0-9]\+' "$number_file" || true)
  rm -f "$number_file"
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$number"
fi

echo "== build with warnings as errors"
cmake -S . -B build -DNOCTARIX_WERROR=ON -DNOCTARIX_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== benchmark, short mode: ratios to the record-copy floor and peak memory"
build/noctarix-bench --quick --check

echo "== Windows: cross-compiled, then the unit tests, golden runs and the dialog under Wine"
export WINEDEBUG=-all WINEPREFIX="$PWD/build-windows/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml="
scripts/build-windows.sh -DNOCTARIX_TESTS=ON -DNOCTARIX_WERROR=ON
# One wine server, and Wine's own services, for all the short runs: started
# here, away from the pipes through which ctest reads a test program, so
# that none of them holds such a pipe open; and none is stopped and started
# between two runs (a run that meets a server shutting down fails for that).
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wine_started=yes
wineboot -i </dev/null >/dev/null 2>&1 || true
# The Windows fonts the dialog is laid out in (MS Sans Serif, from Wine's own
# font package): Debian's Wine does not give them to a new prefix, and the
# wider face that it substitutes would not show the dialog as Windows does.
scripts/wine-fonts.sh "$WINEPREFIX"
(cd build-windows && ctest --output-on-failure -j "$jobs")
NOCTARIX_WINDOWS_CLI="$PWD/build-windows/noctarix-cli.exe" build/tests/cli_golden_test --gtest_brief=1
NOCTARIX_WINDOWS_CLI="$PWD/build-windows/noctarix-cli.exe" build/tests/output_guard_test --gtest_brief=1
NOCTARIX_WINDOWS_CLI="$PWD/build-windows/noctarix-cli.exe" build/tests/file_names_test --gtest_brief=1
NOCTARIX_WINDOWS_CLI="$PWD/build-windows/noctarix-cli.exe" python3 tests/plot_svg_test.py \
  build/noctarix-cli tests/fixtures/plot ../shared/realdata
NOCTARIX_WINDOWS_DIALOG="$PWD/build-windows/noctarix.exe" build/tests/dialog_xdotool_test \
  --gtest_filter='*Wine*' --gtest_brief=1

echo "== build with address and undefined-behaviour sanitizers"
cmake -S . -B build-sanitize -DNOCTARIX_WERROR=ON -DNOCTARIX_SANITIZE=ON -DNOCTARIX_TESTS=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize &&
  LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" ctest --output-on-failure -j "$jobs")

echo "== fuzz the readers"
scripts/fuzz.sh
