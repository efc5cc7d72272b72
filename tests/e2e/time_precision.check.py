#!/usr/bin/env python3
"""Checks the data folder after two runs of Time precision: the level's record keeps the
better score and counts two plays, and the analytics log has each run's score event.
Usage: time_precision.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "时间精准"
failures = []
data = pathlib.Path(sys.argv[1])

# The newest copy of the progress file holds the record after the second run.
copies = [data / "File" / f"Level_{s}" for s in ("First", "Second", "Third", "Forth")]
records = []
for copy in copies:
    if copy.is_file() and copy.read_text(encoding="utf-8"):
        level_file = json.loads(copy.read_text(encoding="utf-8"))
        if isinstance(level_file.get(LEVEL), str):
            records.append((level_file.get("TimeStamp_Irreplaceable", 0), json.loads(level_file[LEVEL])))
if not records:
    sys.exit(f"no progress copy holds a record of {LEVEL}")
record = max(records, key=lambda r: r[0])[1]
if record.get("playCount") != 2:
    failures.append(f"playCount is {record.get('playCount')!r}, expected 2")
if record.get("isPass") is not True:
    failures.append(f"isPass is {record.get('isPass')!r}, expected true")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
scores = [int(n.split("/", 1)[1]) for n in names if n and n.startswith(f"{LEVEL}得分/")]
if len(scores) != 2:
    failures.append(f"expected two score events of {LEVEL}, events are {names}")
else:
    poor, good = scores
    # About 9.4 s, then near 10 s: 100 - 100 x |error|.
    if not 30 <= poor <= 79:
        failures.append(f"the poor stop scored {poor}, expected 30 to 79")
    if good < 90:
        failures.append(f"the good stop scored {good}, expected at least 90")
    if record.get("score") != max(scores):
        failures.append(f"the record keeps {record.get('score')!r}, expected the best {max(scores)}")

for message in failures:
    print(f"time_precision.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
