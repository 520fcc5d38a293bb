#!/usr/bin/env bash
# Builds the five libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 60 by default) from seed corpora: the test fixtures, the
# golden cases' inputs and, when present, ../shared/realdata. A finding stops
# the run with a non-zero status and leaves its input in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
CXX=clang++ cmake -S . -B build-fuzz -DNOCTARIX_FUZZ=ON -DNOCTARIX_TESTS=OFF \
  -DNOCTARIX_DIALOG=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"

seeds=build-fuzz/seeds
rm -rf "$seeds" build-fuzz/corpus
mkdir -p "$seeds/ldt" "$seeds/ies" build-fuzz/findings
cp tests/fixtures/*.ldt tests/fixtures/check/*.ldt "$seeds/ldt/"
cp tests/fixtures/*.ies tests/fixtures/check/*.ies "$seeds/ies/"
for file in tests/golden/cases/*/in/*; do
  [ -f "$file" ] || continue # a case's folder of inputs is not a seed
  name=$(basename "$(dirname "$(dirname "$file")")")-$(basename "$file")
  case "$file" in
    *.ies) cp "$file" "$seeds/ies/$name" ;;
    *) cp "$file" "$seeds/ldt/$name" ;;
  esac
done
if [ -d ../shared/realdata ]; then
  cp ../shared/realdata/ldt/* "$seeds/ldt/"
  cp ../shared/realdata/ies/* "$seeds/ies/"
fi

run() {
  local target=$1
  shift
  mkdir -p "build-fuzz/corpus/$target"
  echo "== fuzz $target for ${seconds}s"
  # The targets run in memory and write no report lines of their own; any
  # that an operation writes to standard error are dropped from the log.
  "build-fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
    "build-fuzz/corpus/$target" "$@" 2>&1 | sed '/^severe (/d' >"build-fuzz/$target.log" ||
    { tail -n 40 "build-fuzz/$target.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "build-fuzz/$target.log"
}
run fuzz_free_form "$seeds/ldt" "$seeds/ies"
run fuzz_fill "$seeds/ldt"
run fuzz_convert "$seeds/ies"
run fuzz_report "$seeds/ldt" "$seeds/ies"
run fuzz_check "$seeds/ldt" "$seeds/ies"
