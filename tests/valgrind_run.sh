#!/usr/bin/env bash
# Runs each operation of noctarix-cli once under valgrind: no leak, no
# invalid access.
set -euo pipefail
cli=$1
fixtures=$2
suppressions=$(cd "$(dirname "$0")" && pwd)/valgrind.supp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixtures/small.ldt" "$fixtures/small.ies" "$work/"
cd "$work"
check() {
  valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
    --errors-for-leak-kinds=all \
    --suppressions="$suppressions" "$cli" "$@" >/dev/null
}
check fill small.ldt
check convert small.ies
check fill small.ies.ldt
check fill missing.ldt 2>/dev/null || [ $? -eq 29 ]
echo "valgrind: no leak, no invalid access"
