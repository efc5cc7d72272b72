#!/usr/bin/env python3
"""Checks the data folder after the history script: the newest copy of the history file
holds both runs of Find the diamond, oldest first, each with its members; the progress
record keeps its own form. Usage: history.check.py DATA_DIR"""
import json
import re

from level_checks import STAMP, SUFFIXES, Check

LEVEL = "动态视力"
MEMBERS = ["levelName", "score", "percent", "date", "seconds"]
check = Check("history.check")

copies = []
for suffix in SUFFIXES:
    path = check.data / "File" / f"History{suffix}"
    if path.is_file() and path.read_text(encoding="utf-8"):
        value = json.loads(path.read_text(encoding="utf-8"))
        copies.append((value.get(STAMP, -1), path.name, value))
if not copies:
    check.stop("no copy of the history file was written")
_, name, history = max(copies, key=lambda c: c[0])
if list(history) != [LEVEL, STAMP]:
    check.fail(f"{name} members are {list(history)}, expected [{LEVEL!r}, {STAMP!r}]")
runs = history.get(LEVEL)
if not isinstance(runs, list):
    check.stop(f"the {LEVEL} entry of {name} is not a list: {runs!r}")
if [run.get("score") for run in runs] != [0, 2]:
    check.fail(f"scores are {[run.get('score') for run in runs]}, expected [0, 2]")
for run in runs:
    if list(run) != MEMBERS:
        check.fail(f"run members are {list(run)}, expected {MEMBERS}")
    if run.get("levelName") != LEVEL:
        check.fail(f"run of {run.get('levelName')!r}, expected {LEVEL}")
    percent = run.get("percent")
    if isinstance(percent, bool) or not isinstance(percent, int) or not 0 <= percent <= 100:
        check.fail(f"percent {percent!r} is not a whole number from 0 to 100")
    if not re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", str(run.get("date"))):
        check.fail(f"date {run.get('date')!r} is not YYYY-MM-DD HH:MM:SS")
# The first run was given up on the spot; the second lasted through the slides and picks.
seconds = [run.get("seconds") for run in runs]
if len(seconds) == 2 and not (seconds[0] == 0 and 3 < seconds[1] < 60):
    check.fail(f"run lengths are {seconds}, expected 0 and a few seconds")

name, level_file = check.level_file()
check.expect_run(check.record(level_file, LEVEL), LEVEL, score=2, plays=2)
check.finish()
