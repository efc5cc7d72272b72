#!/usr/bin/env python3
"""Checks the data folder after a run of Spot the difference: its record in the save copy
and its level-end events in the analytics log. Two right taps of three points on the seeded puzzles.
Usage: find_different.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "差异感知"
SCORE = 6
check = Check("find_different.check")
name, level_file = check.level_file()
check.expect_only_level(name, level_file, LEVEL)
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
