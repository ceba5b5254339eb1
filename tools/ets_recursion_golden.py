#!/usr/bin/python3
"""Writes libs/functions/tests/golden/ets_recursion.csv: the one-step errors of
the additive (AAA) exponential-smoothing recursion run with fixed alpha, beta,
gamma and initial states on two short series, one with a season of 4 and one
without. Computed in mpmath at 40 digits (mpmath 1.2.1 under Debian's Python 3.11.2), so the
test measures the C++ doubles against values free of their rounding.
Run by hand, never in CI; needs Debian's python3-mpmath.

    /usr/bin/python3 tools/ets_recursion_golden.py

Rows: "model,id,alpha,beta,gamma,level,trend,s0,s1,..." gives a case's
parameters and initial states (beta relative to alpha; no s for no season);
"step,id,t,y,error,sse" follows for each observation, sse the running sum of
squared errors through t.
"""

import math
import os

import mpmath

mpmath.mp.dps = 40
OUT = os.path.join(os.path.dirname(__file__), "..", "libs", "functions", "tests", "golden", "ets_recursion.csv")

CASES = [
    ("seasonal", 0.3, 0.2, 0.4, 10.0, 0.5, [1.0, -2.0, 0.5, 0.5],
     [11.2, 8.9, 11.8, 12.4, 13.1, 10.2, 13.0, 13.9, 14.8, 11.9, 14.1, 15.2]),
    ("plain", 0.65, 0.15, 0.0, 3.0, 1.25, [],
     [4.1, 5.6, 6.2, 8.9, 9.4, 10.1, 12.7, 13.3]),
]


def number(x):
    return repr(float(x))


def run(alpha, beta, gamma, level, trend, seasons, ys):
    a, b, g = (mpmath.mpf(v) for v in (alpha, beta, gamma))
    level, trend = mpmath.mpf(level), mpmath.mpf(trend)
    s = [mpmath.mpf(v) for v in seasons]
    sse = mpmath.mpf(0)
    rows = []
    for t, y in enumerate(ys):
        p = t % len(s) if s else None
        forecast = level + trend + (s[p] if s else 0)
        e = mpmath.mpf(y) - forecast
        if s:
            s[p] += g * e
        level = level + trend + a * e
        trend = trend + a * b * e
        sse += e * e
        rows.append((t, y, e, sse))
    return rows


def main():
    lines = []
    for name, alpha, beta, gamma, level, trend, seasons, ys in CASES:
        head = ["model", name] + [number(v) for v in (alpha, beta, gamma, level, trend)] + [number(v) for v in seasons]
        lines.append(",".join(head))
        for t, y, e, sse in run(alpha, beta, gamma, level, trend, seasons, ys):
            assert math.isfinite(float(e))
            lines.append(",".join(["step", name, str(t), number(y), number(e), number(sse)]))
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
