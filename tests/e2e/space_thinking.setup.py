#!/usr/bin/env python3
"""Prepares the data folder for the spatial-thinking script: a player whose passed level
brings the total score to what unlocks the test. Usage: space_thinking.setup.py DATA_DIR"""
import json
import pathlib
import sys
import time

files = pathlib.Path(sys.argv[1]) / "File"
files.mkdir(parents=True, exist_ok=True)
stamp = time.time()
record = json.dumps({"score": 20, "isPass": True, "playCount": 1}, ensure_ascii=False)
level = {"瞬间记忆": record, "TimeStamp_Irreplaceable": stamp}
(files / "Level_First").write_text(json.dumps(level, ensure_ascii=False), encoding="utf-8")
index = {"Level": None, "TimeStamp_Irreplaceable": stamp}
(files / "AllFileName_First").write_text(json.dumps(index), encoding="utf-8")
