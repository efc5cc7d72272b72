#!/usr/bin/env python3
"""Checks the data folder after a replay: two runs of the level written to two rotating
copies, and the replay video's events. Usage: ads_replay.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "动态视力"
data = pathlib.Path(sys.argv[1])
failures = []


def record_in(copy):
    path = data / "File" / copy
    text = path.read_text(encoding="utf-8") if path.is_file() else ""
    if not text:
        failures.append(f"{copy} is missing or empty")
        return {}
    return json.loads(json.loads(text)[LEVEL])


# Each run rewrites the file into the next copy.
first, second = record_in("Level_First"), record_in("Level_Second")
if first and first.get("playCount") != 1:
    failures.append(f"Level_First should hold the first run, holds {first}")
if second and (second.get("playCount") != 2 or second.get("isPass") is not True):
    failures.append(f"Level_Second should hold the second passed run, holds {second}")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
replay = f"广告/视频/重新玩/{LEVEL}"
if replay not in names or "广告/视频" not in names:
    failures.append(f"expected the video and {replay!r} events, events are {names}")
elif names.index("广告/视频") > names.index(replay):
    failures.append("the replay event came before the video was asked to show")
if sum(1 for n in names if n and n.startswith(f"{LEVEL}得分/")) != 2:
    failures.append(f"expected two score events of {LEVEL}, events are {names}")

for message in failures:
    print(f"ads_replay.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
