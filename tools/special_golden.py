#!/usr/bin/python3
"""Writes expected values of orlith_functions::special computed independently with
Python's math module (lgamma, gamma, erfc) and SciPy (gammainc, gammaincc, betainc,
ndtr, ndtri, betaln); needs Debian's python3-scipy.

    /usr/bin/python3 tools/special_golden.py > libs/functions/tests/golden/special.inc

Rows of a C++ table: {"function", A, B, C, EXPECTED, TOLERANCE}, unused arguments 0.
The test checks |got - expected| <= TOLERANCE * max(|expected|, FLOOR), FLOOR being
1 for ln_gamma and ln_beta (an error in a logarithm is a relative error of its
exponential) and the smallest normal double otherwise.

The methods are fixed, not the accuracy, so the tolerance is 1e-13 where the
methods are well conditioned and follows their conditioning elsewhere:
- where a result is the exponential of a sum of large terms (Lanczos' sum for
  gamma, the prefactors of the incomplete gamma and beta functions, the normal
  tails through Q(0.5, z^2)), each term's last-bit error is carried into the
  result: 4 units of rounding times the sum of the terms' magnitudes, and
  when the result is 1 minus the computed part, times that part over the result;
- gamma below 0.5 also carries the error of sin(pi x) near a pole;
- norm_inv above 0.5 refines with Phi(x) - p, and Phi(x) near 1 has absolute
  precision only: 4 units of rounding divided by phi(x) |x|.
"""

import math
import random

from scipy import special as sp

STRICT = 1e-13
EPS = 2.220446049250313e-16


def carried(*terms):
    """The tolerance of an exponential of a sum of these terms."""
    return max(STRICT, 4 * EPS * sum(abs(t) for t in terms))


def lanczos_terms(x):
    return ((x - 0.5) * math.log(x + 6.5), x + 6.5)


def gamma_tolerance(x):
    if x >= 0.5:
        return carried(*lanczos_terms(x))
    near_pole = math.pi * x / math.sin(math.pi * x)
    return carried(*lanczos_terms(1 - x), near_pole, 1)


def complemented(tol, result):
    """The tolerance of 1 - y when y carries tol."""
    return max(STRICT, tol * (1 - result) / result)


def incomplete_gamma_tolerances(a, x, p, q):
    tol = carried(a * math.log(x), x, math.lgamma(a))
    return (tol, complemented(tol, q)) if x < a + 1 else (complemented(tol, p), tol)


def inc_beta_tolerance(x, a, b, result):
    tol = carried(a * math.log(x), b * math.log1p(-x), math.lgamma(a), math.lgamma(b), math.lgamma(a + b))
    return tol if x < (a + 1) / (a + b + 2) else complemented(tol, result)


def norm_cdf_tolerance(x):
    z2 = x * x / 2
    return STRICT if z2 < 0.25 else carried(z2, 0.5 * math.log(z2), math.lgamma(0.5))


def norm_inv_tolerance(p, x):
    if p <= 0.5:
        return STRICT
    density = math.exp(-x * x / 2) / math.sqrt(2 * math.pi)
    return max(STRICT, 4 * EPS / (density * abs(x)))


def row(name, a, b, c, expected, tol):
    return f'{{"{name}", {a!r}, {b!r}, {c!r}, {float(expected)!r}, {tol!r}}},'


def main():
    rng = random.Random(21)
    rows = []

    for _ in range(150):
        x = rng.choice([rng.uniform(0.01, 15), rng.uniform(15, 170), rng.uniform(-30, 0.5)])
        if x <= 0 and x == math.floor(x):
            continue
        if abs(x - round(x)) < 1e-3 and x < 0.5:
            continue  # near a pole the reflection's sin(pi x) decides every digit
        rows.append(row("ln_gamma", x, 0.0, 0.0, math.lgamma(x), STRICT))
    for x in (0.5, 1.5, 2.5, 3.0, 7.0, 14.0, 15.0, 20.0, 100.0, 171.0, 1e-5, 1e5):
        rows.append(row("ln_gamma", x, 0.0, 0.0, math.lgamma(x), STRICT))

    for _ in range(120):
        x = rng.choice([rng.uniform(0.01, 20), rng.uniform(20, 171.6), rng.uniform(-30, 0.5)])
        if x <= 0 and abs(x - round(x)) < 1e-3:
            continue
        rows.append(row("gamma", x, 0.0, 0.0, math.gamma(x), gamma_tolerance(x)))

    for _ in range(60):
        a, b = rng.uniform(0.1, 50), rng.uniform(0.1, 50)
        rows.append(row("ln_beta", a, b, 0.0, sp.betaln(a, b), STRICT))

    for _ in range(250):
        a = rng.choice([rng.uniform(0.05, 1), rng.uniform(1, 20), rng.uniform(20, 200)])
        x = rng.choice([rng.uniform(0, a + 1), rng.uniform(a + 1, 3 * a + 30), rng.uniform(0, 5)])
        p, q = sp.gammainc(a, x), sp.gammaincc(a, x)
        if x == 0:
            continue
        p_tol, q_tol = incomplete_gamma_tolerances(a, x, p, q)
        if p > 1e-300:
            rows.append(row("reg_gamma_p", a, x, 0.0, p, p_tol))
        if q > 1e-300:
            rows.append(row("reg_gamma_q", a, x, 0.0, q, q_tol))

    for _ in range(300):
        a = rng.choice([rng.uniform(0.1, 1), rng.uniform(1, 10), rng.uniform(10, 200)])
        b = rng.choice([rng.uniform(0.1, 1), rng.uniform(1, 10), rng.uniform(10, 200)])
        x = rng.choice([rng.random(), rng.uniform(0.9, 1) * a / (a + b), rng.uniform(0, 0.05)])
        expected = sp.betainc(a, b, x)
        if expected < 1e-300:
            continue
        rows.append(row("reg_inc_beta", x, a, b, expected, inc_beta_tolerance(x, a, b, expected)))

    for _ in range(150):
        x = rng.choice([rng.uniform(-1, 1), rng.uniform(-38, 8), rng.uniform(-8, -1)])
        rows.append(row("norm_cdf", x, 0.0, 0.0, sp.ndtr(x), norm_cdf_tolerance(x)))
    for x in (-0.7, -0.3, 0.3, 0.7, 1.96, -37.5):
        rows.append(row("norm_cdf", x, 0.0, 0.0, sp.ndtr(x), norm_cdf_tolerance(x)))
    # ndtr and erfc agree; the second source guards the first.
    for x in (-5.0, -2.0, 0.25):
        rows.append(row("norm_cdf", x, 0.0, 0.0, math.erfc(-x / math.sqrt(2)) / 2, norm_cdf_tolerance(x)))

    for _ in range(150):
        p = rng.choice([rng.random(), 10 ** rng.uniform(-300, -2), 1 - 10 ** rng.uniform(-15, -2)])
        if 0 < p < 1:
            x = sp.ndtri(p)
            rows.append(row("norm_inv", p, 0.0, 0.0, x, norm_inv_tolerance(p, x)))

    print("// Generated by tools/special_golden.py from Python's math and SciPy; do not edit.")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
