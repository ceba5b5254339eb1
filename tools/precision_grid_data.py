"""The statistics of data sets and the older names of the distributions for
tools/precision_golden.py: data sets with large offsets and tiny spreads, where
sums of squares cancel, written as array constants; references from mpmath at
50 digits on the exact doubles of the data."""

import mpmath
from mpmath import mpf

from precision_grid import array, exact as X
import precision_grid_stat as stat

OFFSET = [1e9 + 0.1, 1e9 + 0.2, 1e9 + 0.4, 1e9 + 0.7, 1e9 + 1.1]
TINY = [1e-300, 3e-300, 2e-300, 7e-300, 5e-300]
PLAIN = [2, 4, 4, 4, 5, 5, 7, 9]
XS = [1e8 + 1, 1e8 + 2, 1e8 + 3, 1e8 + 5, 1e8 + 8]
YS = [3.5, 3.7, 4.1, 4.6, 5.6]


def moments(data):
    xs = [X(v) for v in data]
    n = len(xs)
    m = mpmath.fsum(xs) / n
    dev = [x - m for x in xs]
    return n, m, dev


def var(data, sample=True):
    n, _, dev = moments(data)
    return mpmath.fsum(d * d for d in dev) / (n - 1 if sample else n)


def skew(data, sample=True):
    n, _, dev = moments(data)
    if sample:
        s = mpmath.sqrt(var(data))
        return n * mpmath.fsum((d / s) ** 3 for d in dev) / ((n - 1) * (n - 2))
    s = mpmath.sqrt(var(data, False))
    return mpmath.fsum((d / s) ** 3 for d in dev) / n


def kurt(data):
    n, _, dev = moments(data)
    s = mpmath.sqrt(var(data))
    return n * (n + 1) * mpmath.fsum((d / s) ** 4 for d in dev) / ((n - 1) * (n - 2) * (n - 3)) - \
        3 * mpf(n - 1) ** 2 / ((n - 2) * (n - 3))


def covariance(xs, ys, sample=True):
    n, mx, dx = moments(xs)
    _, my, dy = moments(ys)
    return mpmath.fsum(a * b for a, b in zip(dx, dy)) / (n - 1 if sample else n)


def rows():
    for data in (OFFSET, TINY, PLAIN):
        a = array(data)
        n, m, dev = moments(data)
        yield "AVERAGE", [a], m
        yield "VAR.S", [a], var(data)
        yield "VAR.P", [a], var(data, False)
        yield "STDEV.P", [a], mpmath.sqrt(var(data, False))
        yield "DEVSQ", [a], mpmath.fsum(d * d for d in dev)
        yield "AVEDEV", [a], mpmath.fsum(abs(d) for d in dev) / n
        yield "SKEW", [a], skew(data)
        yield "SKEW.P", [a], skew(data, False)
        yield "KURT", [a], kurt(data)
        yield "GEOMEAN", [a], mpmath.exp(mpmath.fsum(mpmath.log(X(v)) for v in data) / n)
        yield "HARMEAN", [a], n / mpmath.fsum(1 / X(v) for v in data)
        yield "STANDARDIZE", [data[0], float(m), float(mpmath.sqrt(var(data)))], \
            (X(data[0]) - X(float(m))) / X(float(mpmath.sqrt(var(data))))
    xs, ys = array(XS), array(YS)
    sxy, sxx, syy = covariance(XS, YS), var(XS), var(YS)
    slope = sxy / sxx
    _, mx, _ = moments(XS)
    _, my, _ = moments(YS)
    yield "COVARIANCE.S", [xs, ys], sxy
    yield "COVARIANCE.P", [xs, ys], covariance(XS, YS, False)
    yield "CORREL", [xs, ys], sxy / mpmath.sqrt(sxx * syy)
    yield "PEARSON", [xs, ys], sxy / mpmath.sqrt(sxx * syy)
    yield "RSQ", [ys, xs], sxy ** 2 / (sxx * syy)
    yield "SLOPE", [ys, xs], slope
    yield "INTERCEPT", [ys, xs], my - slope * mx
    yield "FORECAST.LINEAR", [1e8 + 4.5, ys, xs], my + slope * (X(1e8 + 4.5) - mx)
    n = len(XS)
    yield "STEYX", [ys, xs], mpmath.sqrt((syy - sxy ** 2 / sxx) * (n - 1) / (n - 2))
    for data in (OFFSET, PLAIN):
        xs_sorted = sorted(X(v) for v in data)
        n = len(xs_sorted)
        def percentile(p):
            h = (n - 1) * X(p)
            low = int(mpmath.floor(h))
            return xs_sorted[low] + (h - low) * (xs_sorted[min(low + 1, n - 1)] - xs_sorted[low])
        yield "MEDIAN", [array(data)], percentile(0.5)
        yield "PERCENTILE.INC", [array(data), 0.3], percentile(0.3)
        yield "QUARTILE.INC", [array(data), 3], percentile(0.75)
    # A paired t-test: the mean difference over its standard error, with n - 1 degrees of freedom.
    diffs = [X(a) - X(b) for a, b in zip(OFFSET, XS)]
    nd = len(diffs)
    md = mpmath.fsum(diffs) / nd
    sd = mpmath.sqrt(mpmath.fsum((d - md) ** 2 for d in diffs) / (nd - 1))
    yield "T.TEST", [array(OFFSET), array(XS), 2, 1], stat.beta_reg((nd - 1) / mpf(2), mpf(1) / 2,
                                                                    (nd - 1) / ((nd - 1) + (md / (sd / mpmath.sqrt(nd))) ** 2))
    yield "Z.TEST", [array(OFFSET), 1e9], 1 - mpmath.ncdf((moments(OFFSET)[1] - X(1e9)) /
                                                           (mpmath.sqrt(var(OFFSET)) / mpmath.sqrt(len(OFFSET))))

    # The older names, at a hard point and an ordinary one each.
    for x, m, s in [(-38, 0, 1), (30, 1, 2)]:
        yield "NORMDIST", [x, m, s, True], mpmath.ncdf(X(x), X(m), X(s))
    yield "NORMSDIST", [-37.5], mpmath.ncdf(X(-37.5))
    for p in [1e-300, 0.4999999999]:
        yield "NORMSINV", [p], stat.central_norm_inv(p) if abs(X(p) - mpf(1) / 2) < mpf(1) / 4 else stat.norm_inv(p)
    yield "NORMINV", [1e-200, 5, 2], 5 + 2 * stat.norm_inv(1e-200)
    yield "LOGNORMDIST", [1e-10, 0, 1], mpmath.ncdf(mpmath.log(X(1e-10)))
    yield "LOGINV", [1e-100, 0, 1], mpmath.exp(stat.norm_inv(1e-100))
    yield "EXPONDIST", [1e-20, 1, True], -mpmath.expm1(-X(1e-20))
    yield "WEIBULL", [1e-10, 2, 1, True], -mpmath.expm1(-X(1e-10) ** 2)
    yield "GAMMADIST", [1e10, 1e10, 1, False], mpmath.exp((X(1e10) - 1) * mpmath.log(X(1e10)) - X(1e10) -
                                                          mpmath.loggamma(X(1e10)))
    yield "GAMMAINV", [1e-200, 1, 1], stat.inverse(lambda x: stat.gamma_p(1, x), 1e-200, mpf(10) ** -330, 10)
    yield "BETADIST", [0.5, 1e6, 1e6], mpf(1) / 2
    yield "BETAINV", [1e-300, 1, 1], X(1e-300)
    yield "CHIDIST", [400, 10], stat.gamma_q(5, 200)
    yield "CHIINV", [1e-300, 3], mpmath.mpf(stat.root(lambda x: X(1e-300) - stat.gamma_q(mpf(3) / 2, x / 2),
                                                          mpf(10) ** -30, mpf(10) ** 5))
    yield "TDIST", [8, 1e10, 2], stat.t_two(8, 1e10)
    yield "TDIST", [1e-10, 3, 1], stat.t_two(1e-10, 3) / 2
    yield "TINV", [0.9999999, 7], stat.t_inv(1 - X(0.9999999) / 2, 7)
    yield "FDIST", [0.5, 3, 1e9], stat.f_right(0.5, 3, 1e9)
    yield "FINV", [1e-10, 1, 1], stat.root(lambda x: X(1e-10) - stat.f_right(x, 1, 1), mpf(10) ** 5,
                                            mpf(10) ** 30)
    yield "BINOMDIST", [5e9, 1e10, 0.5, False], stat.binom_pmf(5e9, 1e10, 0.5)
    yield "POISSON", [1e9, 1e9, False], stat.poisson_pmf(1e9, 1e9)
    yield "HYPGEOMDIST", [1, 1, 1, 1e9], stat.hyp_pmf(1, 1, 1, 1e9)
    yield "NEGBINOMDIST", [1e9, 10, 1e-8], stat.negbin_pmf(1e9, 10, 1e-8)
    yield "CONFIDENCE", [1e-10, 1, 1e6], -stat.norm_inv(X(1e-10) / 2) / 1000
    # The smallest count whose cumulative reaches alpha: a whole number, exact.
    for n, p, alpha in [(1000, 0.5, 0.975), (20, 0.3, 1e-5)]:
        k = 0
        while stat.binom_cdf(k, n, p) < X(alpha):
            k += 1
        yield "BINOM.INV", [n, p, alpha], mpf(k)
        yield "CRITBINOM", [n, p, alpha], mpf(k)
