#!/usr/bin/env python3
"""Checks the data folder after one run of Rhythm: ten taps on scoring beats, on the
beat (3 points each), four a third of an interval late and two missed (0 each)
make 30; the record keeps it and the analytics log has its score event.
Usage: rhythm.check.py DATA_DIR"""
from level_checks import Check

LEVEL = "节奏精准"
SCORE = 30
check = Check("rhythm.check")
_, level_file = check.level_file()
record = check.record(level_file, LEVEL)
score = check.expect_run(record, LEVEL, SCORE)
check.expect_score_event(check.events(), LEVEL, score)
check.finish()
