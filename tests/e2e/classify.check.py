#!/usr/bin/env python3
"""Checks the data folder after the card-sorting script: the level's record in the newest
copy of the progress file, the earlier level kept, and the level's score event.
Usage: classify.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "反应2"
SCORE = 6
failures = []
data = pathlib.Path(sys.argv[1])

copies = []
for suffix in ("_First", "_Second", "_Third", "_Forth"):
    path = data / "File" / f"Level{suffix}"
    if path.is_file() and path.read_text(encoding="utf-8"):
        copies.append(json.loads(path.read_text(encoding="utf-8")))
if not copies:
    sys.exit("no copy of the progress file")
newest = max(copies, key=lambda c: c.get("TimeStamp_Irreplaceable", -1))
if not isinstance(newest.get(LEVEL), str):
    sys.exit(f"the newest progress copy has no {LEVEL} record: {newest!r}")
record = json.loads(newest[LEVEL])
expected = {"score": SCORE, "isPass": True, "playCount": 1}
if record != expected:
    failures.append(f"{LEVEL} record is {record!r}, expected {expected!r}")
if "反应1" not in newest:
    failures.append("the earlier level's record was lost")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
if names.count(f"{LEVEL}得分/{SCORE}") != 1:
    failures.append(f"expected the event {LEVEL}得分/{SCORE} once, events are {names}")

for message in failures:
    print(f"classify.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
