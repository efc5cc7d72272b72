#!/usr/bin/env python3
"""Checks the data folder after a run of Number memory: its record in the save copy and its
level-end events in the analytics log. One whole sequence of the seeded trials.
Usage: memory.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "瞬间记忆"
SCORE = 1
check = Check("memory.check")
name, level_file = check.level_file()
check.expect_only_level(name, level_file, LEVEL)
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
