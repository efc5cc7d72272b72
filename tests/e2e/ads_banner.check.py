#!/usr/bin/env python3
"""Checks the data folder after the banner was removed: the stored setting and the
video's statistics events. Usage: ads_banner.check.py DATA_DIR"""
import json
import pathlib
import sys

data = pathlib.Path(sys.argv[1])
failures = []

settings_file = data / "settings.json"
if not settings_file.is_file():
    sys.exit(f"{settings_file} is missing")
settings = json.loads(settings_file.read_text(encoding="utf-8"))
value = settings.get("disableBanner")
if value != 1 or isinstance(value, bool):
    failures.append(f"disableBanner is {value!r}, expected the integer 1 (settings: {settings})")

log = data / "analytics.jsonl"
lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
names = [json.loads(line).get("name") for line in lines if line.strip()]
for event in ("广告/banner", "广告/视频", "广告/视频/去广告"):
    if event not in names:
        failures.append(f"no {event!r} event among {names}")
if "广告/视频" in names and "广告/视频/去广告" in names:
    if names.index("广告/视频") > names.index("广告/视频/去广告"):
        failures.append("the remove-banner event came before the video was asked to show")

for message in failures:
    print(f"ads_banner.check: {message}", file=sys.stderr)
sys.exit(1 if failures else 0)
