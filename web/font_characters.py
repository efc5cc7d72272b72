#!/usr/bin/env python3
"""Prints every character the game can show: printable ASCII, common Chinese punctuation,
and every non-ASCII character in the given folders' text files (content and code)."""
import os
import sys

chars = set(chr(c) for c in range(0x20, 0x7f))
chars.update('，。、；：？！“”‘’（）《》【】…—～·「」『』％＋－×÷＝')
for root in sys.argv[1:]:
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith(('.json', '.txt', '.cpp', '.h', '.md')):
                continue
            try:
                with open(os.path.join(folder, name), encoding='utf-8') as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7f and c.isprintable())
            except (UnicodeDecodeError, OSError):
                continue
sys.stdout.write(''.join(sorted(chars)) + '\n')
