#!/usr/bin/python3
"""Writes exact references for least squares and moments on hard data:
libs/functions/tests/golden/exact_stats.jsonl (LINEST and the moment functions)
and libs/engine/tests/golden/analysis_exact.txt (the Regression and Anova tools).
Run by hand, never in CI; needs only Python 3.

    /usr/bin/python3 tools/exact_stats_golden.py

Every reference is computed from the doubles the test feeds in, in exact rational
arithmetic (fractions.Fraction); square roots are taken with the decimal module at
60 digits. The data sets:

- NIST StRD Longley (the data as NIST publishes it; the script checks its exact
  fit against NIST's certified coefficients and standard errors to 13 digits).
- NIST StRD Wampler-1 to Wampler-5: degree-5 fits of x = 0..20. Wampler-3, -4
  and -5 are Wampler-1 plus residuals of 1, 100 and 10,000 times one pattern
  (the data as NIST publishes it, https://www.itl.nist.gov/div898/strd/lls/lls.shtml);
  the script checks NIST's certified coefficients (1 exactly) and Wampler-3's
  certified standard errors.
- NIST StRD Norris: a line through 36 points (the data as NIST publishes it;
  the script checks NIST's certified slope, intercept and R squared).
- Degree-7 to degree-10 fits of x = 0..20 on a fixed integer y, and the degree-7
  fit written with (x/20)^k columns.
- A line through x = 1e7 + i.
- Anova groups offset by 1e6 and by 1e12.
- Moments of 1e6 + small steps.
"""

import json
import os
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60
ROOT = os.path.join(os.path.dirname(__file__), "..")
FUNCTIONS = os.path.join(ROOT, "libs", "functions", "tests", "golden", "exact_stats.jsonl")
ANALYSIS = os.path.join(ROOT, "libs", "engine", "tests", "golden", "analysis_exact.txt")
SOURCE = "exact rational arithmetic (Python fractions.Fraction) by tools/exact_stats_golden.py"

LONGLEY = [  # y, GNP deflator, GNP, unemployed, armed forces, population, year
    (60323, 83.0, 234289, 2356, 1590, 107608, 1947),
    (61122, 88.5, 259426, 2325, 1456, 108632, 1948),
    (60171, 88.2, 258054, 3682, 1616, 109773, 1949),
    (61187, 89.5, 284599, 3351, 1650, 110929, 1950),
    (63221, 96.2, 328975, 2099, 3099, 112075, 1951),
    (63639, 98.1, 346999, 1932, 3594, 113270, 1952),
    (64989, 99.0, 365385, 1870, 3547, 115094, 1953),
    (63761, 100.0, 363112, 3578, 3350, 116219, 1954),
    (66019, 101.2, 397469, 2904, 3048, 117388, 1955),
    (67857, 104.6, 419180, 2822, 2857, 118734, 1956),
    (68169, 108.4, 442769, 2936, 2798, 120445, 1957),
    (66513, 110.8, 444546, 4681, 2637, 121950, 1958),
    (68655, 112.6, 482704, 3813, 2552, 123366, 1959),
    (69564, 114.2, 502601, 3931, 2514, 125368, 1960),
    (69331, 115.7, 518173, 4806, 2572, 127852, 1961),
    (70551, 116.9, 554894, 4007, 2827, 130081, 1962),
]
# NIST's certified intercept first, then b1..b6; and their standard errors.
LONGLEY_COEFS = [-3482258.63459582, 15.0618722713733, -0.358191792925910e-01, -2.02022980381683,
                 -1.03322686717359, -0.511041056535807e-01, 1829.15146461355]
# NIST StRD Norris: (y, x) pairs, then the certified intercept, slope and R squared.
NORRIS = [(0.1, 0.2), (338.8, 337.4), (118.1, 118.2), (888.0, 884.6), (9.2, 10.1), (228.1, 226.5), (668.5, 666.3),
          (998.5, 996.3), (449.1, 448.6), (778.9, 777.0), (559.2, 558.2), (0.3, 0.4), (0.1, 0.6), (778.1, 775.5),
          (668.8, 666.9), (339.3, 338.0), (448.9, 447.5), (10.8, 11.6), (557.7, 556.0), (228.3, 228.1),
          (998.0, 995.8), (888.8, 887.6), (119.6, 120.2), (0.3, 0.3), (0.6, 0.3), (557.6, 556.8), (339.3, 339.1),
          (888.0, 887.2), (998.5, 999.0), (778.9, 779.0), (10.2, 11.1), (117.6, 118.3), (228.9, 229.2),
          (668.4, 669.1), (449.2, 448.9), (0.2, 0.5)]
NORRIS_CERTIFIED = [-0.262323073774029, 1.00211681802045, 0.999993745883712]
# NIST's certified standard errors of Wampler-3, b0 to b5.
WAMPLER3_SES = [2152.32624678170, 2363.55173469681, 779.343524331583, 101.475507550350, 5.64566512170752,
                0.112324854679312]
LONGLEY_SES = [890420.383607373, 84.9149257747669, 0.334910077722432e-01, 0.488399681651699,
               0.214274163161675, 0.226073200069370, 455.478499142212]


def exact(x):
    return Fraction(float(x))


def sqrt(q):
    return float((Decimal(q.numerator) / Decimal(q.denominator)).sqrt())


def solve(a, b):
    """a x = b by Gauss-Jordan elimination in fractions; a is square and regular."""
    k = len(a)
    m = [row[:] + [b[i]] + [Fraction(int(i == j)) for j in range(k)] for i, row in enumerate(a)]
    for p in range(k):
        pivot = next(r for r in range(p, k) if m[r][p] != 0)
        m[p], m[pivot] = m[pivot], m[p]
        inv = 1 / m[p][p]
        m[p] = [v * inv for v in m[p]]
        for r in range(k):
            if r != p and m[r][p] != 0:
                f = m[r][p]
                m[r] = [v - f * w for v, w in zip(m[r], m[p])]
    return [m[i][k] for i in range(k)], [m[i][k + 1:] for i in range(k)]


def fit(y, xs, constant=True):
    """The exact least-squares fit of y on the columns xs: intercept first."""
    n = len(y)
    cols = ([[Fraction(1)] * n] if constant else []) + [[exact(v) for v in c] for c in xs]
    ye = [exact(v) for v in y]
    a = [[sum(p * q for p, q in zip(ci, cj)) for cj in cols] for ci in cols]
    b = [sum(p * q for p, q in zip(ci, ye)) for ci in cols]
    beta, inverse = solve(a, b)
    fitted = [sum(beta[j] * cols[j][i] for j in range(len(cols))) for i in range(n)]
    sse = sum((ye[i] - fitted[i]) ** 2 for i in range(n))
    mean = sum(ye) / n if constant else Fraction(0)
    sst = sum((v - mean) ** 2 for v in ye)
    df = n - len(cols)
    s2 = sse / df
    ses = [sqrt(s2 * inverse[j][j]) for j in range(len(cols))]
    k = len(xs)
    # A fit exact up to the rounding of the data (Wampler-1 and -2) leaves
    # statistics of the residual that are noise: no reference for them.
    perfect = sse <= sst * Fraction(1, 10 ** 24)
    return {"perfect": perfect, "beta": beta, "ses": ses, "sse": sse, "sst": sst, "ssr": sst - sse, "df": df, "k": k,
            "r2": (sst - sse) / sst, "sey": sqrt(s2), "f": (sst - sse) / k / s2 if sse else None}


def num(q):
    return float(q) if q is not None else None


def linest_block(f, constant=True):
    """The 5 x (k + 1) LINEST block; None where the test skips a cell (#N/A, or 0 exactly)."""
    k = f["k"]
    beta = f["beta"] if constant else [Fraction(0)] + f["beta"]
    ses = f["ses"] if constant else [None] + f["ses"]
    nz = lambda v: None if v is None or v == 0 else num(v)
    noise = lambda v: None if f["perfect"] else nz(v)
    rows = [[nz(b) for b in reversed(beta[1:])] + [nz(beta[0])],
            [noise(s) for s in reversed(ses[1:])] + [noise(ses[0])],
            [nz(f["r2"]), noise(f["sey"])], [noise(f["f"]), float(f["df"])], [nz(f["ssr"]), noise(f["sse"])]]
    return [r + [None] * (k + 1 - len(r)) for r in rows]


def poly(xs, degree, unit=1):
    return [[float((Fraction(x) / unit) ** d) for x in xs] for d in range(1, degree + 1)]


def main():
    longley_y = [float(r[0]) for r in LONGLEY]
    longley_x = [[float(r[j]) for r in LONGLEY] for j in range(1, 7)]
    lf = fit(longley_y, longley_x)
    for got, want in zip([float(b) for b in lf["beta"]] + lf["ses"], LONGLEY_COEFS + LONGLEY_SES):
        assert abs(got - want) <= 1e-13 * abs(want), (got, want)

    grid = list(range(21))
    wampler1 = [float(sum(Fraction(x) ** d for d in range(6))) for x in grid]
    wampler2 = [float(sum(Fraction(1, 10 ** d) * Fraction(x) ** d for d in range(6))) for x in grid]
    # Wampler-3's residuals; -4 and -5 scale them by 100 and 10,000.
    pattern = [759, -2048, 2048, -2048, 2523, -2048, 2048, -2048, 1838, -2048, 2048, -2048, 1838, -2048, 2048,
               -2048, 2523, -2048, 2048, -2048, 759]
    wampler_noisy = [[w + scale * e for w, e in zip(wampler1, pattern)] for scale in (1, 100, 10000)]
    for noisy in wampler_noisy:
        assert all(b == 1 for b in fit(noisy, poly(grid, 5))["beta"])
    w3 = fit(wampler_noisy[0], poly(grid, 5))
    for got, want in zip(w3["ses"], WAMPLER3_SES):
        assert abs(got - want) <= 1e-13 * abs(want), (got, want)
    norris_y = [y for y, _ in NORRIS]
    norris_x = [[x for _, x in NORRIS]]
    nf = fit(norris_y, norris_x)
    for got, want in zip([float(b) for b in nf["beta"]] + [float(nf["r2"])], NORRIS_CERTIFIED):
        assert abs(got - want) <= 1e-13 * abs(want), (got, want)
    # A fixed y no polynomial of degree 10 passes through.
    bumpy = [float((7 * i * i + 3 * i) % 23 + i) for i in grid]
    big = [1e7 + i for i in grid]
    line = [float(3 + 2 * int(x) + (5 * i) % 7 - 3) for i, x in enumerate(big)]

    fits = [("Wampler-1", wampler1, poly(grid, 5), 12), ("Wampler-2", wampler2, poly(grid, 5), 12),
            ("Longley", longley_y, longley_x, 13)]
    fits += [(f"Wampler-{3 + i}", noisy, poly(grid, 5), 13) for i, noisy in enumerate(wampler_noisy)]
    fits += [("Norris", norris_y, norris_x, 13)]
    # Ill-conditioned: held to 9 digits, where the normal equations give nonsense.
    fits += [(f"degree {d} on x = 0..20", bumpy, poly(grid, d), 9) for d in range(7, 11)]
    fits += [("a line through x = 1e7 + i", line, [big], 12)]

    rows = []
    for name, y, xs, digits in fits:
        f = fit(y, xs)
        rows.append({"fn": "LINEST", "case": name, "y": y, "x": xs, "digits": digits, "want": linest_block(f)})

    steps = [1, 2, 3, 5, 8, 13, 21, 34, 55, 89]
    moments = [1e6 + 0.1 * s for s in steps]
    paired = [2e6 - 0.3 * s * s for s in steps]
    xe = [exact(v) for v in moments]
    ye = [exact(v) for v in paired]
    n = len(xe)
    mx, my = sum(xe) / n, sum(ye) / n
    m2 = sum((v - mx) ** 2 for v in xe)
    m3 = sum((v - mx) ** 3 for v in xe)
    m4 = sum((v - mx) ** 4 for v in xe)
    sxy = sum((a - mx) * (b - my) for a, b in zip(xe, ye))
    syy = sum((b - my) ** 2 for b in ye)
    var_s, var_p = m2 / (n - 1), m2 / n
    skew = Decimal(n) / ((n - 1) * (n - 2)) * (Decimal(m3.numerator) / m3.denominator) / (
        Decimal(var_s.numerator) / var_s.denominator) ** Decimal(1.5)
    skew_p = (Decimal(m3.numerator) / m3.denominator) / n / (Decimal(var_p.numerator) / var_p.denominator) ** Decimal(1.5)
    kurt = Fraction(n * (n + 1), (n - 1) * (n - 2) * (n - 3)) * m4 / var_s ** 2 - Fraction(3 * (n - 1) ** 2, (n - 2) * (n - 3))
    correl = Decimal(sxy.numerator) / sxy.denominator / (Decimal((m2 * syy).numerator) / (m2 * syy).denominator).sqrt()
    for fn, want in [("VAR.S", var_s), ("VAR.P", var_p), ("STDEV.S", sqrt(var_s)), ("STDEV.P", sqrt(var_p)),
                     ("DEVSQ", m2), ("SKEW", skew), ("SKEW.P", skew_p), ("KURT", kurt)]:
        rows.append({"fn": fn, "case": "1e6 + 0.1 steps", "xs": moments, "digits": 12, "want": float(want)})
    for fn, want in [("COVARIANCE.S", sxy / (n - 1)), ("COVARIANCE.P", sxy / n), ("CORREL", correl)]:
        rows.append({"fn": fn, "case": "1e6 + 0.1 steps against 2e6 - 0.3 steps squared", "xs": moments,
                     "ys": paired, "digits": 12, "want": float(want)})

    with open(FUNCTIONS, "w") as out:
        out.write(f"# generated by tools/exact_stats_golden.py: {SOURCE}\n")
        out.write("# Longley's exact fit agrees with NIST's certified values to 13 digits.\n")
        for r in rows:
            out.write(json.dumps(r) + "\n")

    tool = []
    # The same model in two units must give the same fit, so both to 10 digits.
    for name, y, xs, digits in fits[:7] + [("degree 7 in x^k", bumpy, poly(grid, 7), 10),
                                           ("degree 7 in (x/20)^k", bumpy, poly(grid, 7, 20), 10)]:
        f = fit(y, xs)
        expected = [[4, 1, num(f["r2"])], [11, 2, num(f["ssr"])]]
        for j, b in enumerate(f["beta"]):
            expected.append([16 + j, 1, num(b)])
            if not f["perfect"]:
                expected.append([16 + j, 2, f["ses"][j]])
        if not f["perfect"]:
            expected += [[12, 2, num(f["sse"])], [11, 4, num(f["f"])]]
        tool.append({"case": name, "tool": "regression", "y": y, "x": xs, "constantZero": False, "confidence": 95,
                     "tolerance": 10.0 ** -digits, "expected": expected})
    base = [[3, 4, 5, 4, 3, 5, 4], [2, 3, 4, 2, 3, 4, 2], [4, 6, 5, 6, 4, 5, 6]]
    for offset, digits in [(1e6, 13), (1e12, 6)]:
        groups = [[offset + 0.1 * v for v in g] for g in base]
        ge = [[exact(v) for v in g] for g in groups]
        grand = sum(sum(g) for g in ge) / sum(len(g) for g in ge)
        within = sum(sum((v - sum(g) / len(g)) ** 2 for v in g) for g in ge)
        between = sum(len(g) * (sum(g) / len(g) - grand) ** 2 for g in ge)
        df_b, df_w = len(ge) - 1, sum(len(g) for g in ge) - len(ge)
        top = len(ge) + 6
        expected = [[top + 2, 1, num(between)], [top + 3, 1, num(within)],
                    [top + 2, 4, num(between / df_b / (within / df_w))]]
        expected += [[4 + i, 4, num(sum((v - sum(g) / len(g)) ** 2 for v in g) / (len(g) - 1))] for i, g in enumerate(ge)]
        tool.append({"case": f"groups offset by {offset:g}", "tool": "anovaSingle", "groups": groups, "alpha": 0.05,
                     "tolerance": 10.0 ** -digits, "expected": expected})
    with open(ANALYSIS, "w") as out:
        out.write(f"# generated by tools/exact_stats_golden.py: {SOURCE}\n")
        for r in tool:
            out.write(json.dumps(r) + "\n")


main()
