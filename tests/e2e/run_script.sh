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
# With --window the game runs in a real 1080x1920 window on a private Xvfb display instead
# of headless; when Xvfb is missing or cannot start, the run is skipped (exit code 77).
# Usage: run_script.sh [--window] BINARY SCRIPT [PYTHON]
set -euo pipefail
mode=(--headless)
window=false
if [ "${1:-}" = "--window" ]; then
  window=true
  mode=(--window 1080x1920)
  shift
fi
binary=$(realpath "$1")
script=$(realpath "$2")
python=${3:-python3}
work=$(mktemp -d -t zorvane-e2e-XXXXXX)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"
cd "$work"

if $window; then
  if ! command -v Xvfb >/dev/null; then
    echo "run_script.sh: Xvfb is not installed; skipping the window run" >&2
    exit 77
  fi
  # Xvfb picks a free display and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 200); do
    if [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "run_script.sh: Xvfb did not start; skipping the window run" >&2
    cat "$work/xvfb.log" >&2 || true
    exit 77
  fi
  export DISPLAY=":$(tr -d '[:space:]' < "$work/display")"
  export SDL_VIDEODRIVER=x11
  # Under ASan, allocation stacks are walked in full: the window's GL driver has no frame
  # pointers, and only a whole stack lets the leak suppressions name the library.
  if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"; fi
fi

run_stage() {
  local file=$1 scene=() name args=()
  name=$(sed -n 's/^#[[:space:]]*scene:[[:space:]]*\([A-Za-z0-9_-]*\)[[:space:]]*$/\1/p' "$file" | head -n 1)
  if [ -n "$name" ]; then scene=(--scene "$name"); fi
  read -r -a args <<< "$(sed -n 's/^#[[:space:]]*args:[[:space:]]*\(.*\)$/\1/p' "$file" | head -n 1)"
  "$binary" "${mode[@]}" --mute --data-dir "$work/data" --seed 7 --online-root off --channel test "${scene[@]}" "${args[@]}" --script "$file"
}

base=${script%.zscript}
if [ -f "$base.setup.py" ]; then "$python" "$base.setup.py" "$work/data"; fi
run_stage "$script"
if [ -f "$base.check.py" ]; then "$python" "$base.check.py" "$work/data"; fi
if [ -f "$base.restart.zscript" ]; then run_stage "$base.restart.zscript"; fi
