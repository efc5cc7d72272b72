#!/usr/bin/env python3
"""Checks the data folder after Rotation speed: the level's record in the save copy and
its score event in the analytics log.
Usage: rotate_speed.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "旋转速度"
SCORE = 3
check = Check("rotate_speed.check")
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
