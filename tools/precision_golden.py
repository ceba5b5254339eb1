#!/usr/bin/python3
"""Writes high-precision references for the statistical, engineering and special
functions over inputs where a textbook formula loses its digits: huge and tiny
arguments, the neighbourhood of poles and zeros, far tails, large offsets. The
values come from mpmath at 50 significant digits (Debian's python3-mpmath); the
NIST StRD univariate sets (NumAcc1 to NumAcc4, https://www.itl.nist.gov/div898/strd/,
certified values as published there) are built from their definitions; their
references are the mean and deviation of the doubles a cell holds for each number.

    /usr/bin/python3 tools/precision_golden.py > libs/functions/tests/golden/precision.jsonl

A row: {"fn": FUNCTION, "args": [ARGUMENTS...], "want": RESULT}, the result the
double nearest the reference, or a complex number's text of two; the test asks
for 13 correct digits (libs/functions/tests/precision_golden_test.cpp), or the
very double where the row says "exact".
"""

import mpmath
from mpmath import mp, mpf, mpc

from gnumeric import golden_line

mp.dps = 50


def shown(x):
    """A real as the nearest double's shortest digits, or a complex number as IMDIV's text."""
    if isinstance(x, mpc):
        re, im = shown(x.real), shown(x.imag)
        if float(x.imag) == 0:
            return re
        if float(x.real) == 0:
            return im + "i"
        return re + ("" if im.startswith("-") else "+") + im + "i"
    return repr(float(x)).replace("e", "E")


def root(f, lo, hi, logarithmic=True):
    """The x in [lo, hi] where the monotone f changes sign, by bisection (in log x)."""
    flo = f(lo)
    for _ in range(400):
        mid = mpmath.sqrt(lo * hi) if logarithmic else (lo + hi) / 2
        fm = f(mid)
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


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


def cx(text):
    return mpmath.mpmathify(text.replace("i", "j")) if "i" in text else mpc(mpf(text), 0)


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


def main():
    print("# Generated by tools/precision_golden.py from mpmath at 50 digits and NIST StRD; do not edit.")
    for fn, args, want in rows():
        print(golden_line({"fn": fn, "args": args, "want": shown(want)}))
    for name, data, mean, sd in NUMACC:
        cells = {"cells": [[x] for x in data]}
        # The certified values describe the decimal data; a cell holds the double nearest each
        # number, and the references are those doubles' own mean and deviation.
        exact = [mpf(x) for x in data]
        m = mpmath.fsum(exact) / len(exact)
        s = mpmath.sqrt(mpmath.fsum((x - m) ** 2 for x in exact) / (len(exact) - 1))
        print(golden_line({"fn": "AVERAGE", "args": [cells], "want": shown(m), "exact": True,
                           "note": f"NIST StRD {name}, certified {mean}"}))
        print(golden_line({"fn": "STDEV.S", "args": [cells], "want": shown(s), "note": f"NIST StRD {name}, certified {sd}"}))


if __name__ == "__main__":
    main()
