#!/usr/bin/env python3
"""Checks the data folder after a run of Spot the difference: its record in the save copy
and its level-end events in the analytics log. Usage: find_different.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "差异感知"
# Two right taps of three points on the seeded puzzles.
SCORE = 6
failures = []


def fail(message):
    failures.append(message)


data = pathlib.Path(sys.argv[1])

# The finished run wrote the progress file; the newest copy holds it.
copies = [data / "File" / f"Level_{suffix}" for suffix in ("First", "Second", "Third", "Forth")]
written = [c for c in copies if c.is_file() and c.read_text(encoding="utf-8")]
if not written:
    sys.exit("no copy of the progress file was written")
latest = max(written, key=lambda c: json.loads(c.read_text(encoding="utf-8"))["TimeStamp_Irreplaceable"])
level_file = json.loads(latest.read_text(encoding="utf-8"))
if list(level_file) != [LEVEL, "TimeStamp_Irreplaceable"]:
    fail(f"{latest.name} members are {list(level_file)}, expected [{LEVEL!r}, 'TimeStamp_Irreplaceable']")


def record(name):
    entry = level_file.get(name)
    if not isinstance(entry, str):
        sys.exit(f"the {name} entry is not a JSON string holding the record: {entry!r}")
    value = json.loads(entry)
    if list(value) != ["score", "isPass", "playCount"]:
        fail(f"{name} record members are {list(value)}, expected ['score', 'isPass', 'playCount']")
    return value


mine = record(LEVEL)
if mine.get("score") != SCORE or isinstance(mine.get("score"), bool):
    fail(f"{LEVEL} score is {mine.get('score')!r}, expected {SCORE}")
if mine.get("isPass") is not True:
    fail(f"{LEVEL} isPass is {mine.get('isPass')!r}, expected true")
if mine.get("playCount") != 1:
    fail(f"{LEVEL} playCount is {mine.get('playCount')!r}, expected 1")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
events = [json.loads(line) for line in lines if line.strip()]
names = [e.get("name") for e in events if e.get("kind") == "event"]
score_event = f"{LEVEL}得分/{SCORE}"
if names.count(score_event) != 1:
    fail(f"expected the event {score_event!r} once, events are {names}")
ends = [i for i, e in enumerate(events) if e.get("kind") == "subEnd" and e.get("stage") == LEVEL]
scored = [i for i, e in enumerate(events) if e.get("name") == score_event]
if len(ends) != 1 or not scored or ends[0] > scored[0]:
    fail(f"expected one end of {LEVEL} before its score event: {events}")

for message in failures:
    print(f"find_different.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
