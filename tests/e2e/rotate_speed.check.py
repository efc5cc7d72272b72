#!/usr/bin/env python3
"""Checks the data folder after Rotation speed: the level's record in the save copy and
its score event in the analytics log. Usage: rotate_speed.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "旋转速度"
SCORE = 3

data = pathlib.Path(sys.argv[1])
failures = []

level_copy = data / "File" / "Level_First"
if not level_copy.is_file():
    sys.exit(f"{level_copy} is missing")
entry = json.loads(level_copy.read_text(encoding="utf-8")).get(LEVEL)
if not isinstance(entry, str):
    sys.exit(f"no {LEVEL} record in Level_First: {entry!r}")
record = json.loads(entry)
expected = {"score": SCORE, "isPass": True, "playCount": 1}
if record != expected:
    failures.append(f"the record is {record}, expected {expected}")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
if names.count(f"{LEVEL}得分/{SCORE}") != 1:
    failures.append(f"expected the event {LEVEL}得分/{SCORE} once, events are {names}")

for message in failures:
    print(f"rotate_speed.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
