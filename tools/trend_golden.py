#!/usr/bin/python3
"""Writes libs/chart/tests/trend_golden.txt: least-squares trendline coefficients and R²
from Debian's python3-numpy, the expectations of the chart trendline tests.

Run by hand (CI only reads the committed file):

    /usr/bin/python3 tools/trend_golden.py

Each line: kind order intercept | x,y x,y … | c0 c1 … | r2 (or "none"). Coefficients are
the polynomial in X (ln x for logarithmic and power fits) giving Y (ln y for exponential
and power fits), constant first. Free fits use numpy.polynomial.Polynomial.fit, which
rescales x itself, so data near x = 1e6 stays well conditioned; fixed intercepts use
numpy.linalg.lstsq on the basis without the constant. R² is taken on the transformed data
against the mean of Y, or against the fixed intercept."""

import math
import os

import numpy as np
from numpy.polynomial import Polynomial

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "libs", "chart", "tests", "trend_golden.txt")


def noise(n, seed):
    out = []
    for _ in range(n):
        seed = (seed * 1664525 + 1013904223) % 2**32
        out.append((seed / 2**32 - 0.5) * 0.2)
    return out


def data(f, xs, seed):
    return [(x, f(x) * (1 + e)) for x, e in zip(xs, noise(len(xs), seed))]


def fit(kind, order, intercept, points):
    lx = kind in ("Logarithmic", "Power")
    ly = kind in ("Exponential", "Power")
    X = np.array([math.log(x) if lx else x for x, _ in points])
    Y = np.array([math.log(y) if ly else y for _, y in points])
    degree = min(max(order, 2), 6) if kind == "Polynomial" else 1
    b = None
    if intercept is not None and kind in ("Linear", "Polynomial"):
        b = intercept
    if intercept is not None and kind == "Exponential" and intercept > 0:
        b = math.log(intercept)
    if b is None:
        poly = Polynomial.fit(X, Y, degree)
        coefs = list(poly.convert().coef)
        coefs += [0.0] * (degree + 1 - len(coefs))
        fitted = poly(X)  # in the fit's own scaled domain: the expanded form cancels badly near 1e6
        ref = Y.mean()
    else:
        basis = np.column_stack([X**j for j in range(1, degree + 1)])
        s, *_ = np.linalg.lstsq(basis, Y - b, rcond=None)
        coefs = [b] + list(s)
        fitted = sum(c * X**j for j, c in enumerate(coefs))
        ref = b
    ss_res = float(((Y - fitted) ** 2).sum())
    ss_tot = float(((Y - ref) ** 2).sum())
    r2 = 1 - ss_res / ss_tot if ss_tot > 0 else None
    return coefs, r2


def main():
    xs = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]
    cases = [
        ("Linear", 0, None, data(lambda x: 3 * x + 2, xs, 1)),
        ("Polynomial", 2, None, data(lambda x: 0.5 * x * x - 2 * x + 3, xs, 2)),
        ("Polynomial", 3, None, data(lambda x: x**3 - 4 * x + 1, xs, 3)),
        ("Polynomial", 4, None, data(lambda x: 0.1 * x**4 - x**2 + 7, xs, 4)),
        ("Polynomial", 5, None, data(lambda x: 0.01 * x**5 + x + 2, xs, 5)),
        ("Polynomial", 6, None, data(lambda x: 0.001 * x**6 - 0.5 * x**3 + 9, xs, 6)),
        ("Exponential", 0, None, data(lambda x: 2.5 * math.exp(0.3 * x), xs, 7)),
        ("Logarithmic", 0, None, data(lambda x: 1.2 * math.log(x) + 4, xs, 8)),
        ("Power", 0, None, data(lambda x: 3 * x**1.7, xs, 9)),
        ("Linear", 0, 1.0, data(lambda x: 2 * x + 5, xs, 10)),
        ("Polynomial", 3, -2.0, data(lambda x: x**3 - x, xs, 11)),
        ("Exponential", 0, 1.5, data(lambda x: 2 * math.exp(0.2 * x), xs, 12)),
        ("Linear", 0, None, data(lambda x: 0.003 * (x - 1e6) + 40, [1e6 + i for i in range(12)], 13)),
        ("Polynomial", 2, None, data(lambda x: (x - 1e6) ** 2 + 5, [1e6 + i for i in range(12)], 14)),
    ]
    with open(OUT, "w", encoding="utf-8") as out:
        out.write("# Written by tools/trend_golden.py from numpy " + np.__version__ + "; do not edit.\n")
        for kind, order, intercept, points in cases:
            coefs, r2 = fit(kind, order, intercept, points)
            head = f"{kind} {order} {'none' if intercept is None else repr(intercept)}"
            pts = " ".join(f"{x!r},{y!r}" for x, y in points)
            cs = " ".join(repr(float(c)) for c in coefs)
            out.write(f"{head} | {pts} | {cs} | {'none' if r2 is None else repr(r2)}\n")


if __name__ == "__main__":
    main()
