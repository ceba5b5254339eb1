#!/usr/bin/python3
"""Writes libs/functions/tests/golden/bessel_erf.csv: reference values of the four
Bessel functions of integer order on a grid of x in [0.1, 100] and n up to 50, and
of erf and erfc on x in [-6, 27], from mpmath at 40 digits (besselj, bessely,
besseli, besselk, erf, erfc). Run by hand, never in CI; needs Debian's
python3-mpmath.

    /usr/bin/python3 tools/bessel_accuracy.py

Columns: fn, x, n, want; fn is the worksheet function (n is 0 for the error
functions). Rows whose true value is below 1e-300 or beyond 1e300 in magnitude
are left out; the test keeps its tolerances, this file only the truth.
"""

import os

import mpmath

mpmath.mp.dps = 40
OUT = os.path.join(os.path.dirname(__file__), "..", "libs", "functions", "tests", "golden", "bessel_erf.csv")

# Both sides of 25, where Y_0 and Y_1 change method.
XS = [0.1, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.5, 6.0, 8.0, 10.0, 12.5, 15.0, 20.0, 24.9, 24.999, 25.0, 25.001,
      25.1, 30.0, 40.0, 50.0, 63.7, 75.0, 88.8, 100.0]
NS = [0, 1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 40, 50]
BESSEL = {"BESSELJ": mpmath.besselj, "BESSELY": mpmath.bessely, "BESSELI": mpmath.besseli, "BESSELK": mpmath.besselk}


def rows():
    out = []
    for fn, f in BESSEL.items():
        for x in XS:
            for n in NS:
                out.append((fn, x, n, f(n, mpmath.mpf(x))))
    # Both sides of 0.5, where erf changes from its series to the incomplete gamma function.
    xs = [round(-6 + 0.1 * i, 10) for i in range(331)] + [-0.4999, 0.4999, 1e-10, 1e-5, -0.3]
    for x in xs:
        out.append(("ERF", x, 0, mpmath.erf(mpmath.mpf(x))))
        out.append(("ERFC", x, 0, mpmath.erfc(mpmath.mpf(x))))
    return [r for r in out if r[3] == 0 or mpmath.mpf("1e-300") <= abs(r[3]) <= mpmath.mpf("1e300")]


def main():
    with open(OUT, "w") as f:
        f.write(f"# mpmath {mpmath.__version__} at 40 digits\n")
        f.write("fn,x,n,want\n")
        for fn, x, n, want in rows():
            f.write(f"{fn},{x!r},{n},{mpmath.nstr(want, 20, min_fixed=1, max_fixed=0)}\n")


main()
