#!/usr/bin/env python3
"""Checks the data folder after the replay offer found no video: the level stays passed
once, and no video was asked to show. Usage: ads_none.check.py DATA_DIR"""
import json
import pathlib
import sys

data = pathlib.Path(sys.argv[1])
failures = []

level = json.loads((data / "File" / "Level_First").read_text(encoding="utf-8"))
record = json.loads(level["动态视力"])
if record.get("isPass") is not True or record.get("playCount") != 1:
    failures.append(f"expected one passed run of 动态视力, the record is {record}")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
for name in names:
    if name and name.startswith("广告/视频"):
        failures.append(f"a video event was sent without a video: {name!r}")

for message in failures:
    print(f"ads_none.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
