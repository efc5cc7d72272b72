#!/usr/bin/env python3
"""Writes a data folder in which every level of the catalogue has been played, as the game's save
store leaves it: one "Level" record per level (its JSON text inside a JSON string), the
file with its time stamp in its first copy, and the index naming it. Each level's score
is the one a chosen share of the players in its authored score table stays below, so the
five attributes of the report come out high, middling and low.
Usage: report.setup.py DATA_DIR"""
import json
import pathlib
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
STAMP = "TimeStamp_Irreplaceable"

# The share of players each level's score beats, by attribute (a level's levelType).
SHARE_BY_TYPE = [0.93, 0.72, 0.5, 0.86, 0.3]


def catalogue():
    """The catalogue's levels as (name, levelType), grouped by attribute in catalogue order."""
    entries = json.loads((ROOT / "content" / "levels.json").read_text(encoding="utf-8"))
    return sorted(((e["levelName"], e["levelType"]) for e in entries), key=lambda e: e[1])


def score_tables():
    tables = {}
    lines = (ROOT / "content" / "score_tables.txt").read_text(encoding="utf-8").splitlines()
    for line in lines[1:]:
        if not line.strip():
            continue
        key, count = line.split("\t")
        name, score = key.rsplit("/", 1)
        tables.setdefault(name.removesuffix("得分"), []).append((int(score), int(count)))
    return tables


def score_at(table, share):
    total = sum(count for _, count in table)
    below = 0
    for score, count in sorted(table):
        if below + count > share * total:
            return score
        below += count
    return max(score for score, _ in table)


def record(score):
    # Members in the order of the game's LevelSaveData record.
    return json.dumps({"score": score, "isPass": True, "playCount": 1},
                      ensure_ascii=False, separators=(",", ":"))


def main():
    data = pathlib.Path(sys.argv[1])
    tables = score_tables()
    levels = {}
    for name, level_type in catalogue():
        if name not in tables:
            sys.exit(f"no score table for {name}")
        levels[name] = record(score_at(tables[name], SHARE_BY_TYPE[level_type]))
    folder = data / "File"
    folder.mkdir(parents=True, exist_ok=True)
    now = time.time()
    levels[STAMP] = now
    (folder / "Level_First").write_text(json.dumps(levels, ensure_ascii=False), encoding="utf-8")
    index = {"Level": None, STAMP: now}
    (folder / "AllFileName_First").write_text(json.dumps(index), encoding="utf-8")


main()
