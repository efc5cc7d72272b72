#!/usr/bin/env python3
"""Checks the data folder after the card-sorting script: the level's record in the newest
copy of the progress file, the earlier level kept, and the level's score event.
Usage: classify.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "反应2"
SCORE = 6
check = Check("classify.check")
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
if "反应1" not in level_file:
    check.fail("the earlier level's record was lost")
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
