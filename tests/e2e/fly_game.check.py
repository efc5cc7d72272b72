#!/usr/bin/env python3
"""Checks the data folder after the flying shooter: the level's record in the save copy
(one play, a score above 0) and the score event carrying that score in the analytics log.
Usage: fly_game.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "反应3"

data = pathlib.Path(sys.argv[1])
failures = []

level_copy = data / "File" / "Level_First"
if not level_copy.is_file():
    sys.exit(f"{level_copy} is missing")
entry = json.loads(level_copy.read_text(encoding="utf-8")).get(LEVEL)
if not isinstance(entry, str):
    sys.exit(f"no {LEVEL} record in Level_First: {entry!r}")
record = json.loads(entry)
score = record.get("score")
if isinstance(score, bool) or not isinstance(score, int) or score < 1:
    sys.exit(f"the score is {score!r}, expected a whole number above 0")
expected = {"score": score, "isPass": True, "playCount": 1}
if record != expected:
    failures.append(f"the record is {record}, expected {expected}")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
if names.count(f"{LEVEL}得分/{score}") != 1:
    failures.append(f"expected the event {LEVEL}得分/{score} once, events are {names}")

for message in failures:
    print(f"fly_game.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
