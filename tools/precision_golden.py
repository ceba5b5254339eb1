#!/usr/bin/python3
"""Writes high-precision references for the statistical, special, engineering,
complex and financial functions over inputs where a textbook formula loses its
digits (far tails down to 1e-300, parameters from 1e6 to 1e12, the
neighbourhood of poles, zeros, 1/2, 1 and 2, large offsets, rates beside 0) and
over ordinary points. The values come from mpmath at 50 significant digits
(Debian's python3-mpmath) on the exact doubles of the arguments; the NIST StRD
univariate sets (NumAcc1 to NumAcc4, https://www.itl.nist.gov/div898/strd/,
certified values as published there) are built from their definitions; their
references are the mean and deviation of the doubles a cell holds for each number.

    /usr/bin/python3 tools/precision_golden.py > libs/calc/tests/golden/precision.jsonl

A row: {"formula": TEXT, "want": RESULT} and, for a data set, "cells" (column A
from A1); the result is the double nearest the reference, or a complex number's
text of two. The test (libs/calc/tests/precision_golden_test.cpp) enters each
formula in a cell and asks for 1e-9 relative (absolute below 1e-300), or the
row's tighter "bound", or the very double where the row says "exact"; an
error value where the reference is a number fails too.
The grids are in tools/precision_grid_stat.py, tools/precision_grid_other.py and
tools/precision_grid_data.py.
"""

import mpmath
from mpmath import mp, mpf, mpc

from gnumeric import golden_line
from precision_grid import Raw, cx, formula, root, shown
import precision_grid_data
import precision_grid_other
import precision_grid_stat

mp.dps = 50

# The rows of the first, tighter table keep their bound of 13 digits.
FIRST_BOUND = 1e-13

# Inputs that once lost most of their digits, held to 12 (the rate solvers to 10):
# the formula and its bound, 0 for the very double.
TIGHT = {
    "=GAMMA.INV(1E-200,1,1)": 1e-12, "=GAMMA.INV(1E-300,1,1)": 1e-12, "=GAMMA.INV(1E-125,1,1)": 1e-12,
    "=GAMMA.INV(1E-120,1,1)": 1e-12, "=BETA.INV(1E-300,1,1)": 1e-12, "=CHISQ.INV(1E-150,1)": 1e-12,
    "=F.INV(1E-100,1,1)": 1e-12, "=T.INV(0.4999999999,7)": 1e-12, "=T.INV(0.49999999,7)": 1e-12,
    "=T.INV(0.4999999,7)": 1e-12, "=T.INV.2T(0.9999999,7)": 1e-12,
    "=HYPGEOM.DIST(1,1,1,1000000000.0,FALSE)": 1e-12, "=HYPGEOM.DIST(10,1000,1000000.0,1000000000.0,TRUE)": 1e-12,
    "=BINOM.DIST(5000000000.0,10000000000.0,0.5,FALSE)": 1e-12, "=BINOM.DIST(20,1000000000.0,1E-08,FALSE)": 1e-12,
    "=NEGBINOM.DIST(1000000000.0,10,1E-08,FALSE)": 1e-12, "=GAMMA.DIST(10000000000.0,10000000000.0,1,FALSE)": 1e-12,
    "=POISSON.DIST(1000000000.0,1000000000.0,FALSE)": 1e-12, "=BETA.DIST(0.5,1000000.0,1000000.0,TRUE)": 0,
    "=T.DIST.2T(8,10000000000.0)": 1e-12, "=T.INV(1E-10,10000000000.0)": 1e-12,
    "=F.INV(1E-08,3,1000000000.0)": 1e-12, "=GAMMALN(1.000000000000001)": 1e-12,
    "=GAMMALN(1.0000000000009095)": 1e-12, "=GAMMALN(1.9999999999990905)": 1e-12,
    "=ERF(5,5.0000001)": 1e-12, "=ERF(10,11)": 1e-12, '=IMPOWER("i",1000000000000000.0)': 0,
    "=BESSELJ(10000000000.0,3)": 1e-12, "=BESSELY(10000000000.0,3)": 1e-12,
    "=RATE(12,-100,1199.99)": 1e-10, "=IRR({-100,100.00000000018})": 1e-10,
    "=XIRR({-100,100.0000243},{43831,44197})": 1e-10,
    "=YIELD(DATE(2020,1,15),DATE(2030,1,15),0.05,149.99999873750002,100,2,0)": 1e-10,
}


def t_inv_2t(p, nu):
    # Two tails: I_x(nu/2, 1/2) with x = nu / (nu + t^2).
    x = root(lambda x: mpmath.betainc(nu / mpf(2), mpf(1) / 2, 0, x, regularized=True) - p, mpf(10) ** -700, mpf(1))
    return mpmath.sqrt(nu * (1 / x - 1))


def f_inv_rt(p, d1, d2):
    # The right tail of F is I_x(d2/2, d1/2) with x = d2 / (d2 + d1 f).
    x = root(lambda x: mpmath.betainc(d2 / mpf(2), d1 / mpf(2), 0, x, regularized=True) - p, mpf(10) ** -700, mpf(1))
    return d2 * (1 - x) / (d1 * x)


def chisq_inv_rt(p, k):
    return root(lambda x: p - mpmath.gammainc(k / mpf(2), x / 2, mpmath.inf, regularized=True), mpf(10) ** -700,
                mpf(10) ** 400)


def poisson_cdf(k, mean):
    return mpmath.gammainc(k + 1, mean, mpmath.inf, regularized=True)


def rows():
    yield from (("GAMMA", [x], mpmath.gamma(mpf(x))) for x in
                [-1.0000000000000004, -0.9999999999999996, -2.0000000000000004, -2.5, -100.5, -1e-10,
                 1e-300, 0.5, 3.0000000001, 100.5, 171.5])
    yield from (("T.INV.2T", [p, nu], t_inv_2t(mpf(p), nu)) for p, nu in
                [(2e-100, 1), (1e-300, 1), (1e-200, 2), (1e-10, 3), (0.05, 10), (0.5, 30)])
    yield from (("F.INV.RT", [p, d1, d2], f_inv_rt(mpf(p), d1, d2)) for p, d1, d2 in
                [(1e-100, 1, 1), (1e-200, 2, 2), (0.05, 5, 10), (1e-30, 10, 3)])
    yield from (("CHISQ.INV.RT", [p, k], chisq_inv_rt(mpf(p), k)) for p, k in
                [(1e-100, 1), (1e-300, 100), (0.05, 10)])
    yield from (("POISSON.DIST", [k, mean, True], poisson_cdf(k, mpf(mean))) for k, mean in
                [(5, 3), (1000, 1000), (20000, 20000), (10000000, 10000000), (1000000000, 1000000000),
                 (999990000, 1000000000), (1000030000, 1000000000), (10003000, 10000000), (9997000, 10000000),
                 (1100, 1000)])
    yield from (("IMDIV", [a, b], cx(a) / cx(b)) for a, b in
                [("1E+307", "1E+307"), ("1E+307+1E+307i", "1E+307-1E+307i"), ("1E-307+1E-307i", "1E-307"),
                 ("3+4i", "1E+300+1E+300i")])
    yield from (("IMSQRT", [z], mpmath.sqrt(cx(z))) for z in
                ["-1E+100+1E-300i", "1E+308+1E+308i", "-4", "2E-300i", "1+1E-20i"])
    yield from (("IMLN", [z], mpmath.log(cx(z))) for z in ["1+1E-10i", "1E+308+1E+308i", "1E-308i", "0.6+0.8000001i"])
    yield from (("IMTAN", [z], mpmath.tan(cx(z))) for z in ["1+800i", "1E-10+1E-10i", "1.5+0.5i", "-2-30i"])
    yield from (("BESSELJ", [x, n], mpmath.besselj(n, mpf(x))) for x, n in
                [(1, 20), (0.001, 5), (10, 50), (30, 40), (50, 60), (2.5, 0), (-3, 7), (0.5, 100)])


def numacc(first, middle_low, middle_high):
    """A NIST StRD NumAcc set: `first`, then 500 pairs of the two values around it."""
    return [first] + [middle_low, middle_high] * 500


NUMACC = [
    # NumAcc1 is three numbers; NumAcc2 to NumAcc4 are 1001. Certified mean and sample standard deviation.
    ("NumAcc1", [10000001, 10000003, 10000002], "10000002", "1"),
    ("NumAcc2", numacc(1.2, 1.1, 1.3), "1.2", "0.1"),
    ("NumAcc3", numacc(1000000.2, 1000000.1, 1000000.3), "1000000.2", "0.1"),
    ("NumAcc4", numacc(1000000000.2, 1000000000.1, 1000000000.3), "1000000000.2", "0.1"),
]


TIGHTENED = set()


def line(fn, args, want, **extra):
    row = {"formula": formula(fn, args), "want": shown(want)}
    row.update(extra)
    if row["formula"] in TIGHT:
        bound = TIGHT[row["formula"]]
        TIGHTENED.add(row["formula"])
        row.update({"exact": True} if bound == 0 else {"bound": bound})
    return golden_line(row)


def main():
    print("# Generated by tools/precision_golden.py from mpmath at 50 digits and NIST StRD; do not edit.")
    for fn, args, want in rows():
        print(line(fn, args, want, bound=FIRST_BOUND))
    for name, data, mean, sd in NUMACC:
        # The certified values describe the decimal data; a cell holds the double nearest each
        # number, and the references are those doubles' own mean and deviation.
        exact = [mpf(x) for x in data]
        m = mpmath.fsum(exact) / len(exact)
        s = mpmath.sqrt(mpmath.fsum((x - m) ** 2 for x in exact) / (len(exact) - 1))
        cells = {"cells": data, "note": f"NIST StRD {name}, certified {mean} and {sd}"}
        column = Raw(f"A1:A{len(data)}")
        print(line("AVERAGE", [column], m, exact=True, **cells))
        print(line("STDEV.S", [column], s, bound=FIRST_BOUND, **cells))
    for grid in (precision_grid_stat, precision_grid_other, precision_grid_data):
        for fn, args, want in grid.rows():
            print(line(fn, args, want))
    missing = set(TIGHT) - TIGHTENED
    if missing:
        raise SystemExit(f"no rows for {sorted(missing)}")


if __name__ == "__main__":
    main()
