#!/usr/bin/env bash
# Runs one automation script against the real binary in a fresh, empty data folder,
# from inside a scratch folder so the script's relative shot and dump files land there.
# A comment line "# scene: NAME" in the script starts that scene instead of the default.
set -euo pipefail
binary=$(realpath "$1")
script=$(realpath "$2")
scene=()
name=$(sed -n 's/^#[[:space:]]*scene:[[:space:]]*\([A-Za-z0-9_-]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)
if [ -n "$name" ]; then scene=(--scene "$name"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cd "$work"
"$binary" --headless --mute --data-dir "$work/data" --seed 7 "${scene[@]}" --script "$script"
