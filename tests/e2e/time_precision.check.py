#!/usr/bin/env python3
"""Checks the data folder after two runs of Time precision: the level's record keeps the
better score and counts two plays, and the analytics log has each run's score event.
Usage: time_precision.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "时间精准"
check = Check("time_precision.check")
# The newest copy of the progress file holds the record after the second run.
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
best = check.expect_run(record, LEVEL, plays=2)
names = [e.get("name") for e in check.events() if e.get("kind") == "event"]
scores = [int(n.split("/", 1)[1]) for n in names if n and n.startswith(f"{LEVEL}得分/")]
if len(scores) != 2:
    check.fail(f"expected two score events of {LEVEL}, events are {names}")
else:
    poor, good = scores
    # About 9.4 s, then near 10 s: 100 - 100 x |error|.
    if not 30 <= poor <= 79:
        check.fail(f"the poor stop scored {poor}, expected 30 to 79")
    if good < 90:
        check.fail(f"the good stop scored {good}, expected at least 90")
    if best != max(scores):
        check.fail(f"the record keeps {best!r}, expected the best {max(scores)}")
check.finish()
