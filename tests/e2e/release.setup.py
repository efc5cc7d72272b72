#!/usr/bin/env python3
"""The data folder of report.setup.py: all fifteen levels played and passed.
Usage: release.setup.py DATA_DIR"""
import pathlib
import runpy

runpy.run_path(str(pathlib.Path(__file__).with_name("report.setup.py")), run_name="__main__")
