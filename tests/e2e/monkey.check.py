#!/usr/bin/env python3
"""Checks the data folder a monkey run left: every save copy that was written is a JSON
object with a numeric time stamp, every record in it is the JSON text of an object, and
the stored settings are a JSON object. Usage: monkey.check.py DATA_DIR"""
import json
import pathlib
import sys

data = pathlib.Path(sys.argv[1])
failures = []
copies = sorted((data / "File").glob("*_*")) if (data / "File").is_dir() else []
written = 0
for copy in copies:
    if copy.name.endswith(".tmp"):
        failures.append(f"{copy.name}: a temporary file was left behind")
        continue
    text = copy.read_text(encoding="utf-8")
    if not text:
        continue  # looked for at boot, never written
    written += 1
    try:
        content = json.loads(text)
    except ValueError as e:
        failures.append(f"{copy.name}: not JSON ({e})")
        continue
    if not isinstance(content, dict):
        failures.append(f"{copy.name}: not a JSON object")
        continue
    stamp = content.get("TimeStamp_Irreplaceable")
    if isinstance(stamp, bool) or not isinstance(stamp, (int, float)):
        failures.append(f"{copy.name}: no numeric time stamp")
    if copy.name.startswith("Level_"):
        for key, entry in content.items():
            if key == "TimeStamp_Irreplaceable" or entry is None:
                continue
            if not isinstance(entry, str) or not isinstance(json.loads(entry), dict):
                failures.append(f"{copy.name}: the record {key} is not an object's JSON text")
if written == 0:
    failures.append("the monkey left no save copy at all")
settings = data / "settings.json"
if settings.is_file() and not isinstance(json.loads(settings.read_text(encoding="utf-8")), dict):
    failures.append("settings.json is not a JSON object")
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
