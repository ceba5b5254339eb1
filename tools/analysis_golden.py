#!/usr/bin/python3
"""Writes libs/engine/tests/golden/analysis.txt: the correlation and population
covariance matrices of the analysis tools checked against NumPy. Run by hand,
never in CI; needs Debian's python3-numpy.

    /usr/bin/python3 tools/analysis_golden.py

Each line is one JSON object: the tool, the input columns and the expected
lower triangle with its diagonal, row by row ("#DIV/0!" where NumPy divides by
zero). A reader compares each number within 1e-12 relative.

- correlation: numpy.corrcoef on seeded columns, a constant column among them.
- covariance: numpy.cov(..., bias=True), the population covariance.

The two-sample tests and descriptive statistics write their own lines, on their
own seeded samples (needs Debian's python3-scipy): the samples ("range1" and
"range2", or "columns"), the tool's parameters and the expected report cells as
[row, column, value, relative tolerance], 1e-12 for statistics and 1e-9 for
probabilities and critical values.

- fTest: the variance ratio with stats.f's tail and quantile on its side.
- tTestEqual, tTestUnequal, tTestPaired: stats.ttest_ind (equal_var True and
  False) and stats.ttest_rel for t, stats.pearsonr for r, and stats.t at the
  written df (Welch's rounded) for the tails and critical values.
- Quantiles (critical values and the confidence level's t) are SciPy's, polished
  by one Newton step on the tail (see upper_quantile).
- descriptive: numpy's mean and median, stats.sem, stats.skew and
  stats.kurtosis (bias=False), and the t quantile for the confidence level.
"""

import json
import os

import math

import numpy as np
from scipy import stats

OUT = os.path.join(os.path.dirname(__file__), "..", "libs", "engine", "tests", "golden", "analysis.txt")
rng = np.random.default_rng(228)


def cell(x):
    return "#DIV/0!" if not np.isfinite(x) else float(x)


def lower(matrix, diagonal_one):
    rows = []
    for i in range(matrix.shape[0]):
        row = [cell(matrix[i, j]) for j in range(i)]
        row.append(1.0 if diagonal_one else cell(matrix[i, i]))
        rows.append(row)
    return rows


def datasets():
    yield rng.normal(size=(3, 40)) * [[1.0], [10.0], [1e-3]]
    yield rng.uniform(-1e6, 1e6, size=(5, 25))
    base = rng.normal(size=30)
    yield np.array([base, 2 * base + rng.normal(scale=1e-6, size=30), np.full(30, 7.5)])
    yield rng.integers(-50, 50, size=(4, 12)).astype(float)


STAT = 1e-12
PROB = 1e-9


def two_sample_datasets(rng):
    yield rng.normal(10, 2, size=15), rng.normal(11, 3, size=15)
    yield rng.normal(0, 1, size=9) * 1e3, rng.normal(0.5, 1, size=9) * 1e3
    x = rng.uniform(0, 100, size=20)
    yield x, x + rng.normal(2, 5, size=20)


def upper_quantile(dist, q, *args):
    """dist's x with upper tail q: scipy's isf, then one Newton step on sf,
    since SciPy 1.10's t quantiles miss their tail by up to 3e-10."""
    x = dist.isf(q, *args)
    return x + (dist.sf(x, *args) - q) / dist.pdf(x, *args)


def f_test_cells(x, y, alpha):
    d1, d2 = len(x) - 1, len(y) - 1
    f = np.var(x, ddof=1) / np.var(y, ddof=1)
    if f < 1:
        p, critical = stats.f.cdf(f, d1, d2), upper_quantile(stats.f, 1 - alpha, d1, d2)
    else:
        p, critical = stats.f.sf(f, d1, d2), upper_quantile(stats.f, alpha, d1, d2)
    return [[7, 1, f, STAT], [8, 1, p, PROB], [9, 1, critical, PROB]]


def t_cells(row, t, df, alpha):
    return [
        [row, 1, df, STAT],
        [row + 1, 1, t, STAT],
        [row + 2, 1, stats.t.sf(abs(t), df), PROB],
        [row + 3, 1, upper_quantile(stats.t, alpha, df), PROB],
        [row + 4, 1, 2 * stats.t.sf(abs(t), df), PROB],
        [row + 5, 1, upper_quantile(stats.t, alpha / 2, df), PROB],
    ]


def welch_df(x, y):
    a, b = np.var(x, ddof=1) / len(x), np.var(y, ddof=1) / len(y)
    df = (a + b) ** 2 / (a * a / (len(x) - 1) + b * b / (len(y) - 1))
    return math.floor(df + 0.5)


def head_cells(x, y):
    return [[3, 1, np.mean(x), STAT], [3, 2, np.mean(y), STAT],
            [4, 1, np.var(x, ddof=1), STAT], [4, 2, np.var(y, ddof=1), STAT]]


def two_sample_line(tool, x, y, alpha, cells):
    return json.dumps({"tool": tool, "range1": [float(v) for v in x], "range2": [float(v) for v in y],
                       "params": {"alpha": alpha},
                       "cells": [[r, c, float(v), tol] for r, c, v, tol in head_cells(x, y) + cells]})


def two_sample_lines():
    rng = np.random.default_rng(229)
    lines = []
    for x, y in two_sample_datasets(rng):
        alpha = 0.05
        pooled = ((len(x) - 1) * np.var(x, ddof=1) + (len(y) - 1) * np.var(y, ddof=1)) / (len(x) + len(y) - 2)
        equal = stats.ttest_ind(x, y, equal_var=True).statistic
        unequal = stats.ttest_ind(x, y, equal_var=False).statistic
        paired = stats.ttest_rel(x, y).statistic
        r = stats.pearsonr(x, y).statistic
        lines += [
            two_sample_line("fTest", x, y, alpha, f_test_cells(x, y, alpha)),
            two_sample_line("fTest", y, x, alpha, f_test_cells(y, x, alpha)),
            two_sample_line("tTestEqual", x, y, alpha, [[6, 1, pooled, STAT]] + t_cells(8, equal, len(x) + len(y) - 2, alpha)),
            two_sample_line("tTestUnequal", x, y, alpha, t_cells(7, unequal, welch_df(x, y), alpha)),
            two_sample_line("tTestPaired", x, y, alpha, [[6, 1, r, STAT]] + t_cells(8, paired, len(x) - 1, alpha)),
        ]
    return lines


def descriptive_lines():
    rng = np.random.default_rng(2291)
    lines = []
    for x in (rng.normal(50, 10, size=30), rng.exponential(3, size=12), rng.uniform(-1e6, 1e6, size=101)):
        n = len(x)
        cells = [
            [2, 1, np.mean(x), STAT],
            [3, 1, stats.sem(x), STAT],
            [4, 1, np.median(x), STAT],
            [6, 1, np.std(x, ddof=1), STAT],
            [7, 1, np.var(x, ddof=1), STAT],
            [8, 1, stats.kurtosis(x, bias=False), STAT],
            [9, 1, stats.skew(x, bias=False), STAT],
            [15, 1, upper_quantile(stats.t, 0.025, n - 1) * stats.sem(x), PROB],
        ]
        lines.append(json.dumps({"tool": "descriptive", "columns": [[float(v) for v in x]], "params": {"confidence": 95},
                                 "cells": [[r, c, float(v), tol] for r, c, v, tol in cells]}))
    return lines


def main():
    lines = ["# generated by tools/analysis_golden.py with numpy " + np.__version__]
    for columns in datasets():
        with np.errstate(divide="ignore", invalid="ignore"):
            corr = np.corrcoef(columns)
            cov = np.cov(columns, bias=True)
        data = [[float(x) for x in column] for column in columns]
        lines.append(json.dumps({"tool": "correlation", "columns": data, "expected": lower(corr, True)}))
        lines.append(json.dumps({"tool": "covariance", "columns": data, "expected": lower(cov, False)}))
    lines += two_sample_lines() + descriptive_lines()
    with open(OUT, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
