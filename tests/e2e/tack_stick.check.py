#!/usr/bin/env python3
"""Checks the data folder after Stick catch: the level's record in the save copy and
its score event in the analytics log.
Usage: tack_stick.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "反应1"
SCORE = 3
check = Check("tack_stick.check")
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
