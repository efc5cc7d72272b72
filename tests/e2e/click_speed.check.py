#!/usr/bin/env python3
"""Checks the data folder after a run of Click speed: its record in the save copy and its
level-end events in the analytics log. Two bursts of five taps, the second by the space bar.
Usage: click_speed.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "点击速度"
SCORE = 4
check = Check("click_speed.check")
name, level_file = check.level_file()
check.expect_only_level(name, level_file, LEVEL)
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
