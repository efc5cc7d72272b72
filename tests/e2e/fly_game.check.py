#!/usr/bin/env python3
"""Checks the data folder after the flying shooter: a record of one passed run with a score
above 0, and its score event in the analytics log.
Usage: fly_game.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "反应3"
check = Check("fly_game.check")
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL)
if score < 1:
    check.fail(f"the score is {score}, expected a whole number above 0")
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
