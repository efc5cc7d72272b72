#!/usr/bin/env python3
"""Checks the data folder after the slice: the level progress in the save copy and the
level-end events in the analytics log. Usage: slice.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "动态视力"
check = Check("slice.check")
# One finished run has written the progress file once.
name, level_file = check.level_file()
check.expect_only_level(name, level_file, LEVEL)
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL)
# The restart stage continues straight to the level selection, which needs a total above 0.
if score < 1:
    check.fail(f"score is {score}: the slice's taps found no diamond")
check.expect_index_lists_level()
events = check.events()
if "游戏完成度/开始游戏" not in [e.get("name") for e in events]:
    check.fail("no new-game event")
check.expect_score_event(events, LEVEL, score)
check.finish()
