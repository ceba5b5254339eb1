#!/usr/bin/python3
"""Writes libs/functions/tests/golden/distributions.csv: reference values of the
standard normal distribution, the t right tail, the chi-squared tails and the
inverse standard normal on argument grids, from mpmath at 40 digits (its ncdf,
betainc and gammainc, and findroot for the inverse, started at SciPy's ndtri).
Run by hand, never in CI; needs Debian's python3-mpmath and python3-scipy.

    /usr/bin/python3 tools/distributions_accuracy.py

Columns: fn, a, b, want. fn is phi (a = x), t_rt (a = x, b = nu), chi_p and chi_q
(a = x, b = nu) or norm_inv (a = p). Rows whose true value is below 1e-300 are left
out; the test keeps its tolerances, this file only the truth.
"""

import os

import mpmath
import scipy
from scipy import special as sp

mpmath.mp.dps = 40
OUT = os.path.join(os.path.dirname(__file__), "..", "libs", "functions", "tests", "golden", "distributions.csv")

T_DOF = [1, 2, 3, 5, 10, 30, 100, 1000]
CHI_DOF = [1, 2, 3, 4, 5, 7, 10, 17, 30, 50, 100, 200, 500, 1000]


def number(x):
    return repr(float(x))


def rows():
    out = []
    for i in range(-37 * 4, 8 * 4 + 1):
        x = i / 4
        out.append(("phi", x, 0, mpmath.ncdf(x)))
    for nu in T_DOF:
        # Steps of 0.3, not dyadic, so the inverse's bisection cannot land on x exactly.
        for x in [i * 0.3 for i in range(34)] + [10.0]:
            tail = mpmath.betainc(mpmath.mpf(nu) / 2, 0.5, 0, mpmath.mpf(nu) / (x * x + nu), regularized=True) / 2
            out.append(("t_rt", x, nu, tail))
    for nu in CHI_DOF:
        for k in range(1, 41):
            x = 4 * nu * k / 40
            a = mpmath.mpf(nu) / 2
            out.append(("chi_p", x, nu, mpmath.gammainc(a, 0, x / 2, regularized=True)))
            out.append(("chi_q", x, nu, mpmath.gammainc(a, x / 2, mpmath.inf, regularized=True)))
    probabilities = [10.0 ** -e for e in range(300, 1, -7)] + [0.01, 0.02, 0.024]
    probabilities += [0.02425 + k * (0.97575 - 0.02425) / 40 for k in range(41)]
    probabilities += [1 - 10.0 ** -e for e in (2, 3, 4, 6, 8, 10, 12, 14)]
    for p in probabilities:
        x = mpmath.findroot(lambda t: mpmath.ncdf(t) - mpmath.mpf(p), float(sp.ndtri(p)))
        out.append(("norm_inv", p, 0, x))
    return [r for r in out if abs(r[3]) >= mpmath.mpf("1e-300")]


def main():
    with open(OUT, "w") as f:
        f.write(f"# mpmath {mpmath.__version__} at 40 digits (scipy {scipy.__version__} starts the inverse)\n")
        f.write("fn,a,b,want\n")
        for fn, a, b, want in rows():
            f.write(f"{fn},{number(a)},{number(b)},{mpmath.nstr(want, 20, min_fixed=1, max_fixed=0)}\n")


main()
