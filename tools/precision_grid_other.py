"""The error functions, Bessel functions, complex numbers, bit and base functions
and the time value of money of tools/precision_golden.py. Financial references
are the functions' definitions evaluated at 50 digits on the exact doubles of
the arguments (rates solved there by bisection); base and bit functions are
whole-number arithmetic."""

import datetime

import mpmath
from mpmath import mpf, mpc

from precision_grid import Raw, array, cx, exact as X, root

EPOCH = datetime.date(1899, 12, 30)


def serial(y, m, d):
    return (datetime.date(y, m, d) - EPOCH).days


def date(y, m, d):
    return Raw(f"DATE({y},{m},{d})")


def erf_gap(a, b):
    return mpmath.erfc(X(a)) - mpmath.erfc(X(b))


def fv(r, n, pmt, pv, t=0):
    r, n, pmt, pv = X(r), X(n), X(pmt), X(pv)
    if r == 0:
        return -(pv + pmt * n)
    g = (1 + r) ** n
    return -(pv * g + pmt * (1 + r * t) * (g - 1) / r)


def pv_of(r, n, pmt, fv_=0, t=0):
    r, n, pmt, fv_ = X(r), X(n), X(pmt), X(fv_)
    g = (1 + r) ** n
    return -(fv_ + pmt * (1 + r * t) * (g - 1) / r) / g


def pmt_of(r, n, pv, fv_=0, t=0):
    r, n, pv, fv_ = X(r), X(n), X(pv), X(fv_)
    g = (1 + r) ** n
    return -r * (fv_ + pv * g) / ((1 + r * t) * (g - 1))


def ipmt(r, per, n, pv):
    return fv(r, per - 1, pmt_of(r, n, pv), pv) * X(r)


def rate(n, pmt, pv, fv_=0):
    """The rate of a loan by bisection on the sign of its future value."""
    f = lambda r: X(pv) * (1 + r) ** n + X(pmt) * ((1 + r) ** n - 1) / r + X(fv_)
    return root(f, mpf(10) ** -30, 1)


def bond_price(y, rate_, n, a, dsc, e, freq, redemption=100):
    """The price of a bond with n coupons left, a days accrued, dsc days to the next coupon of e."""
    y, c = X(y), 100 * X(rate_) / freq
    b = 1 + y / freq
    s = mpf(dsc) / e
    return redemption / b ** (n - 1 + s) + mpmath.fsum(c / b ** (k - 1 + s) for k in range(1, n + 1)) - c * a / e


def rows():
    # Error functions: tails, beside 0, and close pairs.
    for x in [1e-300, 1e-10, 0.4999, 0.5, 3, 6, -0.3]:
        yield "ERF", [x], mpmath.erf(X(x))
        yield "ERF.PRECISE", [x], mpmath.erf(X(x))
    for x in [1e-10, 0.5, 5, 26, -3, 10]:
        yield "ERFC", [x], mpmath.erfc(X(x))
        yield "ERFC.PRECISE", [x], mpmath.erfc(X(x))
    for a, b in [(5, 5.0000001), (10, 11), (0.1, 0.1000001), (-5.0000001, -5), (1, 2), (-1, 2), (3, 2.9999),
                 (0.6, 0.6000000001)]:
        yield "ERF", [a, b], erf_gap(a, b)

    # Bessel functions: large arguments, beside zeros, high orders.
    for x, n in [(1e10, 3), (1e10, 0), (3e6, 1), (100, 2), (0.5, 3), (75.5, 10)]:
        yield "BESSELJ", [x, n], mpmath.besselj(n, X(x))
    for x, n in [(1e10, 3), (1e10, 0), (30, 1), (0.5, 2), (3e6, 0)]:
        yield "BESSELY", [x, n], mpmath.bessely(n, X(x))
    for x, n in [(0.001, 3), (50, 1), (700, 0), (2.5, 5)]:
        yield "BESSELI", [x, n], mpmath.besseli(n, X(x))
    for x, n in [(0.001, 3), (50, 1), (700, 0), (2.5, 5)]:
        yield "BESSELK", [x, n], mpmath.besselk(n, X(x))

    # Complex numbers.
    yield "IMPOWER", ["i", 1e15], cx("1")
    yield "IMPOWER", ["i", 1e15 + 1], cx("i")
    yield "IMPOWER", ["-2", 101], mpc(-2, 0) ** 101
    yield "IMPOWER", ["1+i", 2.5], cx("1+i") ** mpf(2.5)
    yield "IMPOWER", ["3-4i", 7], cx("3-4i") ** 7
    yield "IMPOWER", ["-3i", 65], cx("-3i") ** 65
    for z in ["1+1E-10i", "0.6+0.8000001i", "-5-2i"]:
        yield "IMABS", [z], abs(cx(z))
        yield "IMARGUMENT", [z], mpmath.arg(cx(z))
    unary = {"IMCOS": mpmath.cos, "IMCOSH": mpmath.cosh, "IMCOT": mpmath.cot, "IMCSC": mpmath.csc,
             "IMCSCH": mpmath.csch, "IMEXP": mpmath.exp, "IMLN": mpmath.log,
             "IMLOG10": lambda z: mpmath.log(z, 10), "IMLOG2": lambda z: mpmath.log(z, 2), "IMSEC": mpmath.sec,
             "IMSECH": mpmath.sech, "IMSIN": mpmath.sin, "IMSINH": mpmath.sinh, "IMSQRT": mpmath.sqrt,
             "IMTAN": mpmath.tan}
    for fn, f in unary.items():
        for z in ["1E-10+1E-10i", "1.5-0.5i", "-2+3i"]:
            yield fn, [z], f(cx(z))
    for fn in ["IMCOS", "IMSIN", "IMEXP", "IMCOSH", "IMSINH"]:
        yield fn, ["30+0.5i"], unary[fn](cx("30+0.5i"))
    yield "IMLN", ["1+1E-15i"], mpmath.log(cx("1+1E-15i"))
    yield "IMLN", ["0.9999999999"], mpmath.log(cx("0.9999999999"))
    yield "IMDIV", ["1E+300+1E+300i", "1E+300-1E+300i"], cx("1E+300+1E+300i") / cx("1E+300-1E+300i")
    yield "IMPRODUCT", ["1E+200i", "1E-200+3i", "2"], cx("1E+200i") * cx("1E-200+3i") * 2
    yield "IMSUM", ["1E+16+1i", "-1E+16+1E-5i"], cx("1E+16+1i") + cx("-1E+16+1E-5i")
    yield "IMSUB", ["1.0000001+2i", "1+2i"], cx("1.0000001+2i") - cx("1+2i")
    yield "IMCONJUGATE", ["3.5-1E-300i"], mpmath.conj(cx("3.5-1E-300i"))
    yield "IMREAL", ["-1.25E+300+7i"], mpf("-1.25E+300")
    yield "IMAGINARY", ["4-2.5E-200i"], mpf("-2.5E-200")
    yield "COMPLEX", [1e-300, -2.5], mpc(X(1e-300), X(-2.5))

    # Bases and bits: whole numbers, exact.
    yield "BIN2DEC", ["1111111111"], mpf(-1)
    yield "HEX2DEC", ["7FFFFFFFFF"], mpf(0x7FFFFFFFFF)
    yield "HEX2DEC", ["8000000000"], mpf(-(2 ** 39))
    yield "OCT2DEC", ["7777777777"], mpf(-1)
    yield "OCT2DEC", ["3777777777"], mpf(0o3777777777)
    yield "BITAND", [2 ** 48 - 1, 2 ** 47 + 5], mpf((2 ** 48 - 1) & (2 ** 47 + 5))
    yield "BITXOR", [2 ** 47 + 3, 2 ** 46], mpf((2 ** 47 + 3) ^ 2 ** 46)
    yield "BITLSHIFT", [3, 45], mpf(3 * 2 ** 45)
    yield "BITRSHIFT", [2 ** 47 + 2 ** 10, 10], mpf((2 ** 47 + 2 ** 10) >> 10)
    yield "DEC2BIN", [-512], mpf(1000000000)
    yield "DEC2OCT", [-1], mpf(7777777777)
    yield "BITOR", [2 ** 47, 2 ** 46 + 1], mpf(2 ** 47 | (2 ** 46 + 1))
    yield "DELTA", [0.1, 0.1], mpf(1)
    yield "GESTEP", [-1e-300, 0], mpf(0)

    # Time value of money: ordinary rates and rates beside 0.
    for r, n, pmt in [(1e-12, 360, -100), (0.05 / 12, 360, -1000), (1e-9, 1e6, -1)]:
        yield "PV", [r, n, pmt], pv_of(r, n, pmt)
        yield "FV", [r, n, pmt], fv(r, n, pmt, 0)
    for r, n, pv in [(1e-9, 360, 1e5), (0.07, 30, 2e5)]:
        yield "PMT", [r, n, pv], pmt_of(r, n, pv)
    for r, pmt, pv in [(1e-10, -100, 10000), (0.01, -200, 5000)]:
        yield "NPER", [r, pmt, pv], mpmath.log(X(pmt) / (X(pmt) + X(pv) * X(r))) / mpmath.log(1 + X(r))
    for r, per, n, pv in [(0.01, 7, 36, 8000), (1e-10, 3, 12, 1000)]:
        yield "IPMT", [r, per, n, pv], ipmt(r, per, n, pv)
        yield "PPMT", [r, per, n, pv], pmt_of(r, n, pv) - ipmt(r, per, n, pv)
    yield "CUMIPMT", [0.09 / 12, 360, 125000, 13, 24, 0], mpmath.fsum(ipmt(0.09 / 12, p, 360, 125000)
                                                                     for p in range(13, 25))
    yield "CUMPRINC", [0.09 / 12, 360, 125000, 13, 24, 0], mpmath.fsum(
        pmt_of(0.09 / 12, 360, 125000) - ipmt(0.09 / 12, p, 360, 125000) for p in range(13, 25))
    for nominal, k in [(1e-12, 12), (0.0525, 4)]:
        yield "EFFECT", [nominal, k], (1 + X(nominal) / k) ** k - 1
    for effective, k in [(1e-12, 4), (0.053543, 4)]:
        yield "NOMINAL", [effective, k], k * ((1 + X(effective)) ** (mpf(1) / k) - 1)
    for r, pv, fv_ in [(1e-10, 100, 200), (0.025, 2000, 2200)]:
        yield "PDURATION", [r, pv, fv_], (mpmath.log(X(fv_)) - mpmath.log(X(pv))) / mpmath.log(1 + X(r))
    for n, pv, fv_ in [(10, 100, 100.0000001), (96, 10000, 11000)]:
        yield "RRI", [n, pv, fv_], (X(fv_) / X(pv)) ** (mpf(1) / n) - 1
    yield "ISPMT", [0.1 / 12, 6, 36, 8e6], -X(8e6) * X(0.1 / 12) * (1 - mpf(6) / 36)
    yield "SLN", [30000, 7500, 10], (mpf(30000) - 7500) / 10
    yield "SYD", [30000, 7500, 10, 10], (mpf(30000) - 7500) * 1 * 2 / (10 * 11)
    yield "FVSCHEDULE", [1, array([0.09, 0.11, 0.1])], X(1.09) * X(1.11) * X(1.1)
    yield "FVSCHEDULE", [1e6, array([1e-12, -1e-12, 3e-13])], X(1e6) * (1 + X(1e-12)) * (1 - X(1e-12)) * (1 + X(3e-13))
    yield "NPV", [1e-12, -1000, 500, 500.0000001], mpmath.fsum(X(v) / (1 + X(1e-12)) ** (i + 1)
                                                               for i, v in enumerate([-1000, 500, 500.0000001]))
    yield "NPV", [0.1, -10000, 3000, 4200, 6800], mpmath.fsum(X(v) / (1 + X(0.1)) ** (i + 1)
                                                               for i, v in enumerate([-10000, 3000, 4200, 6800]))
    d0, d1, d2 = serial(2020, 1, 1), serial(2020, 6, 30), serial(2021, 1, 1)
    yield "XNPV", [0.09, array([-10000, 2750, 8500]), array([d0, d1, d2])], mpmath.fsum(
        X(v) / (1 + X(0.09)) ** (mpf(d - d0) / 365) for v, d in [(-10000, d0), (2750, d1), (8500, d2)])

    # Rates solved from their cash flows.
    yield "RATE", [12, -100, 1199.99], rate(12, -100, 1199.99)
    yield "RATE", [48, -200, 8000], rate(48, -200, 8000)
    yield "IRR", [array([-100, 100.00000000018])], X(100.00000000018) / 100 - 1
    flows = [-1000, 300, 400, 500]
    yield "IRR", [array(flows)], root(lambda r: mpmath.fsum(X(v) / (1 + r) ** i for i, v in enumerate(flows)),
                                      mpf(10) ** -6, 1)
    yield "XIRR", [array([-100, 100.0000243]), array([d0, d2])], (X(100.0000243) / 100) ** (mpf(365) / 366) - 1
    yield "XIRR", [array([-10000, 2750, 8500]), array([d0, d1, d2])], root(
        lambda r: mpmath.fsum(X(v) / (1 + r) ** (mpf(d - d0) / 365) for v, d in [(-10000, d0), (2750, d1), (8500, d2)]),
        mpf(10) ** -6, 1)
    yield "MIRR", [array([-120000, 39000, 30000, 21000, 37000, 46000]), 0.1, 0.12], (
        (mpmath.fsum(X(v) * (1 + X(0.12)) ** (5 - i) for i, v in enumerate([39000, 30000, 21000, 37000, 46000], 1))) /
        (X(120000))) ** (mpf(1) / 5) - 1

    # Bonds: settlement on a coupon date (no accrued interest), and 46 days into a period (30/360).
    on, late, mat = date(2020, 1, 15), date(2020, 3, 1), date(2030, 1, 15)
    p_tiny = float(bond_price(1e-9, 0.05, 20, 0, 180, 180, 2))
    for pr, settle, a in [(p_tiny, on, 0), (95, on, 0), (95, late, 46)]:
        y = root(lambda y: bond_price(y, 0.05, 20, a, 180 - a, 180, 2) - X(pr), mpf(10) ** -30, 1)
        yield "YIELD", [settle, mat, 0.05, pr, 100, 2, 0], y
    for yld, settle, a in [(1e-9, on, 0), (0.0575, late, 46)]:
        yield "PRICE", [settle, mat, 0.05, yld, 100, 2, 0], bond_price(yld, 0.05, 20, a, 180 - a, 180, 2)
    s, m = date(2020, 3, 31), date(2020, 6, 1)
    days = serial(2020, 6, 1) - serial(2020, 3, 31)
    yield "TBILLPRICE", [s, m, 0.09], 100 * (1 - X(0.09) * days / 360)
    yield "TBILLYIELD", [s, m, 98.45], (100 - X(98.45)) / X(98.45) * mpf(360) / days
    # Discount securities on the actual/360 basis (2): the days between the two dates over 360.
    f = mpf(days) / 360
    yield "DISC", [s, m, 97.975, 100, 2], (100 - X(97.975)) / 100 / f
    yield "PRICEDISC", [s, m, 0.0525, 100, 2], 100 - X(0.0525) * 100 * f
    yield "YIELDDISC", [s, m, 99.795, 100, 2], (100 - X(99.795)) / X(99.795) / f
    yield "INTRATE", [s, m, 1e6, 1000000.0001, 2], (X(1000000.0001) - X(1e6)) / X(1e6) / f
    yield "RECEIVED", [s, m, 1e6, 0.0575, 2], X(1e6) / (1 - X(0.0575) * f)
    # Durations of the bond settled on a coupon date: its payments at whole periods.
    for yld in [0.06, 1e-9]:
        b = 1 + X(yld) / 2
        pays = [(k, (2.5 if k < 20 else 102.5) / b ** k) for k in range(1, 21)]
        years = mpmath.fsum(k * v for k, v in pays) / mpmath.fsum(v for _, v in pays) / 2
        yield "DURATION", [on, mat, 0.05, yld, 2, 0], years
        yield "MDURATION", [on, mat, 0.05, yld, 2, 0], years / b
    # Depreciation: the declining balance at a rate rounded to three places, and its double.
    cost, salvage, life = 1e6, 1e5, 6
    rate_db = mpmath.nint((1 - (X(salvage) / X(cost)) ** (mpf(1) / life)) * 1000) / 1000
    taken = mpf(0)
    for period in range(1, 4):
        amount = (X(cost) - taken) * rate_db
        yield "DB", [cost, salvage, life, period], amount
        taken += amount
    taken = mpf(0)
    for period in range(1, 4):
        amount = min((X(cost) - taken) * 2 / life, X(cost) - X(salvage) - taken)
        yield "DDB", [cost, salvage, life, period], amount
        taken += amount
    yield "DOLLARDE", [1.02, 16], 1 + (X(1.02) - 1) * 100 / 16
    yield "DOLLARFR", [1.125, 16], 1 + (X(1.125) - 1) * 16 / 100
