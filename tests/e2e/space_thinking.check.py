#!/usr/bin/env python3
"""Checks the data folder after the spatial-thinking script: the level's record in the newest
copy of the progress file, the earlier level kept, and the level's score event.
Usage: space_thinking.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "空间思维"
SCORE = 1
check = Check("space_thinking.check")
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
if "瞬间记忆" not in level_file:
    check.fail("the earlier level's record was lost")
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
