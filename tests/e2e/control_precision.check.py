#!/usr/bin/env python3
"""Checks the data folder after one run of Control precision: one platform reached, then
a board too short; the record keeps the score 1 and the analytics log has its score event.
Usage: control_precision.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "控制精准"
SCORE = 1
check = Check("control_precision.check")
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
