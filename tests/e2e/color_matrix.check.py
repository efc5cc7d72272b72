#!/usr/bin/env python3
"""Checks the data folder after a run of Colour matrix: the level progress in the save copy and the
level-end events in the analytics log. Usage: color_matrix.check.py DATA_DIR"""
import json
import pathlib
import sys

LEVEL = "色彩感知"
failures = []


def fail(message):
    failures.append(message)


data = pathlib.Path(sys.argv[1])

# One finished run has written the progress file once, into its first copy.
level_copy = data / "File" / "Level_First"
text = level_copy.read_text(encoding="utf-8") if level_copy.is_file() else ""
if not text:
    sys.exit(f"{level_copy} is missing or empty")
if text.startswith("\ufeff"):
    fail("Level_First starts with a byte-order mark")
level_file = json.loads(text)
if not isinstance(level_file, dict):
    sys.exit(f"Level_First is not a JSON object: {text}")
if list(level_file) != [LEVEL, "TimeStamp_Irreplaceable"]:
    fail(f"Level_First members are {list(level_file)}, expected [{LEVEL!r}, 'TimeStamp_Irreplaceable']")
stamp = level_file.get("TimeStamp_Irreplaceable")
if isinstance(stamp, bool) or not isinstance(stamp, (int, float)):
    fail(f"the time stamp is not a number: {stamp!r}")

# The record is the JSON text of the level's save data, held in a JSON string.
entry = level_file.get(LEVEL)
if not isinstance(entry, str):
    sys.exit(f"the {LEVEL} entry is not a JSON string holding the record: {entry!r}")
record = json.loads(entry)
if list(record) != ["score", "isPass", "playCount"]:
    fail(f"record members are {list(record)}, expected ['score', 'isPass', 'playCount']")
score = record.get("score")
if isinstance(score, bool) or not isinstance(score, int):
    sys.exit(f"score is not an integer: {score!r}")
if record.get("isPass") is not True:
    fail(f"isPass is {record.get('isPass')!r}, expected true")
if record.get("playCount") != 1 or isinstance(record.get("playCount"), bool):
    fail(f"playCount is {record.get('playCount')!r}, expected 1")
# The taps went over every tile of the first grid, so one of them found the odd tile.
if score < 1:
    fail(f"score is {score}: the taps found no odd tile")

# The index lists the progress file.
index_copy = data / "File" / "AllFileName_First"
index = json.loads(index_copy.read_text(encoding="utf-8")) if index_copy.is_file() else {}
if "Level" not in index or index["Level"] is not None:
    fail(f"AllFileName_First does not list Level with null: {index!r}")

# The analytics log: the level's end, then its score event carrying this run's score.
log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
events = [json.loads(line) for line in lines if line.strip()]
names = [e.get("name") for e in events if e.get("kind") == "event"]
if "游戏完成度/开始游戏" not in names:
    fail(f"no new-game event among {names}")
score_event = f"{LEVEL}得分/{score}"
if names.count(score_event) != 1:
    fail(f"expected the event {score_event!r} once, events are {names}")
ends = [i for i, e in enumerate(events) if e.get("kind") == "subEnd" and e.get("stage") == LEVEL]
scored = [i for i, e in enumerate(events) if e.get("name") == score_event]
if len(ends) != 1 or not scored or ends[0] > scored[0]:
    fail(f"expected one end of {LEVEL} before its score event: {events}")

for message in failures:
    print(f"color_matrix.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
