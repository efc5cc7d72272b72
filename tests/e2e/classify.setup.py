#!/usr/bin/env python3
"""Prepares the data folder for the card-sorting script: a player who has passed the first
reaction test with a score that unlocks the second. Usage: classify.setup.py DATA_DIR"""
import json
import pathlib
import sys
import time

files = pathlib.Path(sys.argv[1]) / "File"
files.mkdir(parents=True, exist_ok=True)
stamp = time.time()
record = json.dumps({"score": 40, "isPass": True, "playCount": 1}, ensure_ascii=False)
level = {"反应1": record, "TimeStamp_Irreplaceable": stamp}
(files / "Level_First").write_text(json.dumps(level, ensure_ascii=False), encoding="utf-8")
index = {"Level": None, "TimeStamp_Irreplaceable": stamp}
(files / "AllFileName_First").write_text(json.dumps(index), encoding="utf-8")
