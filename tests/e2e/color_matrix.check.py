#!/usr/bin/env python3
"""Checks the data folder after a run of Colour matrix: the level progress in the save copy and
the level-end events in the analytics log.
Usage: color_matrix.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "色彩感知"
check = Check("color_matrix.check")
name, level_file = check.level_file()
check.expect_only_level(name, level_file, LEVEL)
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL)
# The taps went over every tile of the first grid, so one of them found the odd tile.
if score < 1:
    check.fail(f"score is {score}: the taps found no odd tile")
events = check.events()
if "游戏完成度/开始游戏" not in [e.get("name") for e in events]:
    check.fail("no new-game event")
check.expect_index_lists_level()
check.expect_score_event(events, LEVEL, score)
check.finish()
