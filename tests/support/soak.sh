#!/usr/bin/env bash
# Runs the whole CTest suite of a built preset RUNS times in a row while every core is
# loaded, and counts the entries of the temporary folder before and after each run.
# The load is stress-ng's CPU workers (one per core) when stress-ng is installed.
# Passes when every run passes and no run leaves anything behind.
# Usage: tests/support/soak.sh [RUNS] [PRESET]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
preset=${2:-debug}
tmp=${TMPDIR:-/tmp}
cores=$(nproc)
load=
if command -v stress-ng >/dev/null; then
  stress-ng --cpu "$cores" --timeout 0 --quiet &
  load=$!
  trap 'kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true' EXIT
  echo "soak: loading $cores cores with stress-ng --cpu $cores"
else
  echo "soak: stress-ng is not installed; running without extra load"
fi
failed=0
# The logs go beside the build, out of the way of git and of the count.
logs=build/$preset/soak
mkdir -p "$logs"
for run in $(seq 1 "$runs"); do
  before=$(find "$tmp" -mindepth 1 -maxdepth 1 -name 'zorvane*' | wc -l)
  start=$(date +%s)
  if ctest --preset "$preset" --output-on-failure > "$logs/run-$run.log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed=1
  fi
  after=$(find "$tmp" -mindepth 1 -maxdepth 1 -name 'zorvane*' | wc -l)
  echo "soak: run $run $result in $(($(date +%s) - start)) s, load $(cut -d' ' -f1 /proc/loadavg);" \
       "zorvane entries in $tmp: $before before, $after after; $(tail -n 1 "$logs/run-$run.log" | tr -s ' ')"
  grep -E "tests passed|tests failed" "$logs/run-$run.log" | tail -n 1
  [ "$after" -gt "$before" ] && failed=1
done
exit "$failed"
