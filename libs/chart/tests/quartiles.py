#!/usr/bin/env python3
"""Writes quartiles.txt: data sets and their inclusive quartiles, as Python's statistics module gives them.

Each line: the ascending values, then "|", then q1, the median and q3 (repr, so they read back exactly).
Run from this folder: python3 quartiles.py > quartiles.txt
"""
import random
import statistics

sets = [
    [1, 3],
    [1, 2, 3, 4, 100],
    [1, 2, 3, 4],
    [-5.5, 0, 0, 2.25, 7, 7, 19],
    [0.1, 0.2, 0.3],
    [1e-9, 2e-9, 5e-9, 1e9],
]
rng = random.Random(76)
for n in (6, 11, 50, 101):
    sets.append([round(rng.uniform(-1000, 1000), 3) for _ in range(n)])

for data in sets:
    data = sorted(float(v) for v in data)
    q = statistics.quantiles(data, n=4, method="inclusive")
    print(" ".join(repr(v) for v in data), "|", " ".join(repr(v) for v in q))
