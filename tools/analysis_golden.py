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

It also writes libs/engine/tests/golden/analysis_fits.txt, one JSON object a
line: the tool's inputs and the report cells expected, as [row, column, value]
within the line's relative tolerance. Needs python3-scipy and
python3-statsmodels as well.

- regression: statsmodels OLS with and without a constant (hasconst=False for
  "constantZero") on seeded data; the NIST StRD Longley data against its
  certified values as statsmodels ships them.
- anovaSingle: scipy.stats.f_oneway and scipy.stats.f.isf, NumPy sums.
"""

import json
import math
import os

import numpy as np
import scipy
import statsmodels
import statsmodels.api as sm
from scipy import stats
from statsmodels.datasets import longley
from statsmodels.regression.tests.results import results_regression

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


FITS = os.path.join(os.path.dirname(__file__), "..", "libs", "engine", "tests", "golden", "analysis_fits.txt")
fit_rng = np.random.default_rng(230)


def regression_cells(k, n, res, constant_zero, level):
    """The report cells of a regression with k X columns from a statsmodels fit."""
    df_t = n if constant_zero else n - 1
    cells = [[3, 1, math.sqrt(res.rsquared)], [4, 1, res.rsquared], [5, 1, res.rsquared_adj],
             [6, 1, math.sqrt(res.mse_resid)], [7, 1, n],
             [11, 1, res.df_model], [11, 2, res.ess], [11, 3, res.ess / res.df_model], [11, 4, res.fvalue],
             [11, 5, res.f_pvalue], [12, 1, res.df_resid], [12, 2, res.ssr], [12, 3, res.mse_resid],
             [13, 1, df_t], [13, 2, res.ess + res.ssr]]
    low95, low = res.conf_int(0.05), res.conf_int(1 - level / 100)
    first = 17 if constant_zero else 16
    if constant_zero:
        cells.append([16, 1, 0.0])
        cells += [[16, c, "#N/A"] for c in range(2, 9)]
    for j in range(len(res.params)):
        row = first + j
        cells += [[row, 1, res.params[j]], [row, 2, res.bse[j]], [row, 3, res.tvalues[j]],
                  [row, 4, res.pvalues[j]], [row, 5, low95[j][0]], [row, 6, low95[j][1]],
                  [row, 7, low[j][0]], [row, 8, low[j][1]]]
    top = k + 20
    cells += [[top + 3 + i, 1, res.fittedvalues[i]] for i in range(n)]
    cells += [[top + 3 + i, 2, res.resid[i]] for i in range(n)]
    return [[r, c, v if isinstance(v, str) else float(v)] for r, c, v in cells]


def regression_line(y, xs, constant_zero, level, tolerance):
    design = xs if constant_zero else sm.add_constant(xs, prepend=True)
    res = sm.OLS(y, design, hasconst=False if constant_zero else None).fit()
    return json.dumps({"tool": "regression", "y": [float(v) for v in y],
                       "x": [[float(v) for v in col] for col in xs.T], "constantZero": constant_zero,
                       "confidence": level, "tolerance": tolerance,
                       "expected": regression_cells(xs.shape[1], len(y), res, constant_zero, level)})


def longley_line():
    data = longley.load().data
    y = np.asarray(data["TOTEMP"], dtype=float)
    xs = np.column_stack([np.asarray(data[c], dtype=float) for c in ["GNPDEFL", "GNP", "UNEMP", "ARMED", "POP", "YEAR"]])
    cert = results_regression.Longley()
    params = [cert.params[-1]] + list(cert.params[:-1])
    bse = [cert.bse[-1]] + list(cert.bse[:-1])
    cells = [[4, 1, cert.rsquared], [6, 1, math.sqrt(cert.scale)], [11, 2, cert.ess], [11, 4, cert.fvalue],
             [12, 1, cert.df_resid], [12, 2, cert.ssr]]
    for j in range(len(params)):
        cells += [[16 + j, 1, params[j]], [16 + j, 2, bse[j]]]
    return json.dumps({"tool": "regression", "y": [float(v) for v in y],
                       "x": [[float(v) for v in col] for col in xs.T], "constantZero": False,
                       "confidence": 95, "tolerance": 1e-8, "expected": [[r, c, float(v)] for r, c, v in cells]})


def regression_lines():
    yield "# regression: statsmodels " + statsmodels.__version__ + " OLS on seeded data"
    x1 = fit_rng.normal(size=(30, 1))
    yield regression_line(3 + 2 * x1[:, 0] + fit_rng.normal(size=30), x1, False, 95, 1e-9)
    x3 = fit_rng.uniform(-10, 10, size=(25, 3))
    y3 = x3 @ [1.5, -0.25, 4.0] + 7 + fit_rng.normal(scale=3, size=25)
    yield regression_line(y3, x3, False, 90, 1e-9)
    yield regression_line(y3, x3, True, 99, 1e-9)
    x5 = fit_rng.normal(size=(40, 5)) * [1, 10, 100, 0.1, 1000]
    yield regression_line(x5 @ [1, 0.5, 0.01, 3, 0.002] + fit_rng.normal(size=40), x5, True, 95, 1e-9)
    yield "# regression: NIST StRD Longley, certified values (as statsmodels ships them)"
    yield longley_line()


def anova_line(groups, alpha):
    k = len(groups)
    n = sum(len(g) for g in groups)
    grand = np.concatenate(groups).mean()
    ssb = sum(len(g) * (np.mean(g) - grand) ** 2 for g in groups)
    ssw = sum(((np.asarray(g) - np.mean(g)) ** 2).sum() for g in groups)
    f, p = stats.f_oneway(*groups)
    cells = []
    for i, g in enumerate(groups):
        cells += [[4 + i, 1, len(g)], [4 + i, 2, np.sum(g)], [4 + i, 3, np.mean(g)], [4 + i, 4, np.var(g, ddof=1)]]
    top = k + 6
    cells += [[top + 2, 1, ssb], [top + 2, 2, k - 1], [top + 2, 3, ssb / (k - 1)], [top + 2, 4, f],
              [top + 2, 5, p], [top + 2, 6, stats.f.isf(alpha, k - 1, n - k)],
              [top + 3, 1, ssw], [top + 3, 2, n - k], [top + 3, 3, ssw / (n - k)],
              [top + 5, 1, ssb + ssw], [top + 5, 2, n - 1]]
    return json.dumps({"tool": "anovaSingle", "groups": [[float(v) for v in g] for g in groups], "alpha": alpha,
                       "tolerance": 1e-9, "expected": [[r, c, float(v)] for r, c, v in cells]})


def anova_lines():
    yield "# anovaSingle: scipy " + scipy.__version__ + " f_oneway and f.isf, numpy sums"
    yield anova_line([list(fit_rng.normal(loc, 1, size=size)) for loc, size in [(0, 8), (0.5, 12), (1.2, 5)]], 0.05)
    yield anova_line([list(fit_rng.uniform(0, 100, size=20)) for _ in range(6)], 0.01)
    yield anova_line([[1.0, 2, 3], [4.0, 5, 6]], 0.05)


def write_fits():
    lines = ["# generated by tools/analysis_golden.py"]
    lines += list(regression_lines()) + list(anova_lines())
    with open(FITS, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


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
    write_fits()


if __name__ == "__main__":
    main()
