#!/usr/bin/env python3
"""Checks what the report left behind: the copied and the shared text are the share text
built from the summary page as shown (title, the five percents, the channel's store link),
the screenshot and the share card are PNG files in the data folder, and the completion
event was sent once. Usage: report.check.py DATA_DIR"""
import json
import pathlib
import re
import sys

data = pathlib.Path(sys.argv[1])
work = data.parent
failures = []

CHALLENGES = ["你敢来挑战我吗", "你也来试试", "你也来玩吧", "你也看看你的能力值吧"]
ROOT = pathlib.Path(__file__).resolve().parents[2]
channels = json.loads((ROOT / "content" / "channels.json").read_text(encoding="utf-8"))
shop = next(c["channeShopLink"] for c in channels if c["channelId"] == "test")

dump = json.loads((work / "report-summary.json").read_text(encoding="utf-8"))
nodes = dump["nodes"] if isinstance(dump, dict) else dump
texts = {n["path"]: n.get("text") for n in nodes}
base = "Canvas/UIRoot/EndPanel/Summary/"
title = texts[base + "Title"]
percents = {}
for key in ["感知", "智力", "反应", "精准", "速度"]:
    match = re.search(r"超越人类(\d+)%$", texts[base + f"Rows/{key}/Text"] or "")
    if not match:
        sys.exit(f"the {key} row shows no percent: {texts[base + f'Rows/{key}/Text']!r}")
    percents[key] = match.group(1)


def share_text(challenge):
    return (f"我在<Zorvane>app中获得的称号 \n[{title}]\n{challenge}\n"
            f" 感知超越全球{percents['感知']}%\n 智力超越全球{percents['智力']}%\n"
            f" 精准超越全球{percents['精准']}%\n 反应超越全球{percents['反应']}%\n"
            f" 速度超越全球{percents['速度']}%\n\n 你也来试试吧{shop}")


allowed = [share_text(c) for c in CHALLENGES]
for name in ["report-copied.txt", "report-shared.txt"]:
    text = (work / name).read_bytes().decode("utf-8")
    if text not in allowed:
        failures.append(f"{name} is not the share text:\n{text!r}\nexpected one of\n{allowed[0]!r} ...")

for name in ["test.png", "share_card.png"]:
    png = data / name
    if not png.is_file() or png.read_bytes()[:8] != b"\x89PNG\r\n\x1a\n":
        failures.append(f"{name} is missing from the data folder or is not a PNG")

log = data / "analytics.jsonl"
events = [json.loads(line) for line in log.read_text(encoding="utf-8").splitlines()] if log.is_file() else []
done = [e for e in events if e.get("kind") == "event" and e.get("name") == "游戏完成度/完成所有挑战"]
if len(done) != 1:
    failures.append(f"the completion event was sent {len(done)} times, expected once")

if failures:
    sys.exit("\n".join(failures))
