#!/usr/bin/env bash
# Runs one automation script against the real binary in a fresh, empty data folder,
# from inside a scratch folder so the script's relative shot and dump files land there.
# A comment line "# scene: NAME" in the script starts that scene instead of the default;
# "# args: ..." adds options to the command line (e.g. "# args: --ads none"). Runs are on
# the test channel, with the simulated ad SDK, unless the script names another
# ("# args: --channel release"). Runs start
# without online documents unless the script names a root ("# args: --online-root bundled").
# Beside NAME.zscript, optional stages share the same data folder, in this order:
#   NAME.setup.py        run with the data folder as its argument before the game starts
#   NAME.check.py        run with the data folder as its argument (exit code 0 = pass)
#   NAME.restart.zscript the game started again on the same data folder
# Usage: run_script.sh BINARY SCRIPT [PYTHON]
set -euo pipefail
binary=$(realpath "$1")
script=$(realpath "$2")
python=${3:-python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cd "$work"

run_stage() {
  local file=$1 scene=() name args=()
  name=$(sed -n 's/^#[[:space:]]*scene:[[:space:]]*\([A-Za-z0-9_-]*\)[[:space:]]*$/\1/p' "$file" | head -n 1)
  if [ -n "$name" ]; then scene=(--scene "$name"); fi
  read -r -a args <<< "$(sed -n 's/^#[[:space:]]*args:[[:space:]]*\(.*\)$/\1/p' "$file" | head -n 1)"
  "$binary" --headless --mute --data-dir "$work/data" --seed 7 --online-root off --channel test "${scene[@]}" "${args[@]}" --script "$file"
}

base=${script%.zscript}
if [ -f "$base.setup.py" ]; then "$python" "$base.setup.py" "$work/data"; fi
run_stage "$script"
if [ -f "$base.check.py" ]; then "$python" "$base.check.py" "$work/data"; fi
if [ -f "$base.restart.zscript" ]; then run_stage "$base.restart.zscript"; fi
