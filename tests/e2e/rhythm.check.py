#!/usr/bin/env python3
"""Checks the data folder after one run of Rhythm: ten taps on scoring beats one frame
after the beat (3 points each), four a third of an interval late and two missed (0 each)
make 30; the record keeps it and the analytics log has its score event.
Usage: rhythm.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "节奏精准"
SCORE = 30
failures = []
data = pathlib.Path(sys.argv[1])

copy = data / "File" / "Level_First"
text = copy.read_text(encoding="utf-8") if copy.is_file() else ""
if not text:
    sys.exit(f"{copy} is missing or empty")
level_file = json.loads(text)
entry = level_file.get(LEVEL)
if not isinstance(entry, str):
    sys.exit(f"the {LEVEL} entry is not a JSON string holding the record: {entry!r}")
record = json.loads(entry)
if record.get("score") != SCORE:
    failures.append(f"score is {record.get('score')!r}, expected {SCORE}")
if record.get("playCount") != 1 or record.get("isPass") is not True:
    failures.append(f"the record is {record}, expected one passed play")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
if names.count(f"{LEVEL}得分/{SCORE}") != 1:
    failures.append(f"expected the event {LEVEL}得分/{SCORE} once, events are {names}")

for message in failures:
    print(f"rhythm.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
