#!/usr/bin/env bash
# Runs one automation script against the real binary in a fresh, empty data folder.
set -euo pipefail
binary=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$binary" --headless --mute --data-dir "$data" --seed 7 --script "$script"
