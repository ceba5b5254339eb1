"""The statistical distributions and special functions of tools/precision_golden.py:
for each, ordinary points, far tails, parameters in the millions and beyond and
points beside 0, 1/2, 1 and 2, with references from mpmath at 50 digits on the
exact doubles of the arguments. Inverses are solved at 50 digits by bisection."""

import mpmath
from mpmath import mpf

from precision_grid import exact as X, newton, root

INF = mpmath.inf


# The hypergeometric series below run to a few times the square root of the
# parameters in terms; mpmath's own default stops far sooner.
MAXTERMS = 10 ** 7


def beta_lower(a, b, x):
    """I_x(a, b) by x^a (1 − x)^b / (a B(a, b)) 2F1(a + b, 1; a + 1; x), whose terms are all positive."""
    lead = mpmath.exp(a * mpmath.log(x) + b * mpmath.log1p(-x) - mpmath.log(a) - mpmath.log(mpmath.beta(a, b)))
    return lead * mpmath.hyp2f1(a + b, 1, a + 1, x, maxterms=MAXTERMS)


def beta_reg(a, b, x):
    """I_x(a, b), taking the smaller tail through its own series."""
    a, b, x = mpf(a), mpf(b), mpf(x)
    if x <= (a + 1) / (a + b + 2):
        return beta_lower(a, b, x)
    return 1 - beta_lower(b, a, 1 - x)


def beta_upper(a, b, x):
    """1 − I_x(a, b) = I_(1−x)(b, a)."""
    a, b, x = mpf(a), mpf(b), mpf(x)
    if x >= (a + 1) / (a + b + 2):
        return beta_lower(b, a, 1 - x)
    return 1 - beta_lower(a, b, x)


def gamma_p(a, x):
    """P(a, x) = x^a e^(−x) / Γ(a + 1) 1F1(1; a + 1; x), all terms positive."""
    a, x = mpf(a), mpf(x)
    if x == 0:
        return mpf(0)
    if x > a + 1 + 10 * mpmath.sqrt(a):
        return 1 - gamma_q(a, x)
    lead = mpmath.exp(a * mpmath.log(x) - x - mpmath.loggamma(a + 1))
    return lead * mpmath.hyp1f1(1, a + 1, x, maxterms=MAXTERMS)


def gamma_q(a, x):
    a, x = mpf(a), mpf(x)
    if x <= a + 1 + 10 * mpmath.sqrt(a):
        return 1 - gamma_p(a, x)
    return mpmath.gammainc(a, x, INF, regularized=True)


def t_two(t, nu):
    """Both tails of Student's t beyond |t|: I_(ν/(ν+t²))(ν/2, 1/2)."""
    t, nu = X(t), mpf(nu)
    return beta_reg(nu / 2, mpf(1) / 2, nu / (nu + t * t))


def t_left(t, nu):
    half = t_two(t, nu) / 2
    return half if X(t) < 0 else 1 - half


def t_density(t, nu):
    t, nu = X(t), mpf(nu)
    return mpmath.exp(mpmath.loggamma((nu + 1) / 2) - mpmath.loggamma(nu / 2)) / mpmath.sqrt(nu * mpmath.pi) * \
        (1 + t * t / nu) ** (-(nu + 1) / 2)


def t_inv(p, nu):
    """The t with left tail p, from the central form I_y(1/2, ν/2) = |1 − 2p| near the middle;
    at ν in the millions by Newton's iteration from the normal quantile."""
    p, nu = X(p), mpf(nu)
    if p == mpf(1) / 2:
        return mpf(0)
    if nu > 10 ** 5:
        return newton(lambda t: t_left(t, nu) - p, lambda t: t_density(t, nu), norm_inv(p))
    c = abs(1 - 2 * p)
    y = root(lambda y: beta_reg(mpf(1) / 2, nu / 2, y) - c, mpf(10) ** -700, 1 - mpf(10) ** -60) \
        if c < mpf(1) / 2 else None
    if y is None:
        q = min(p, 1 - p) * 2  # both tails
        x = root(lambda x: beta_reg(nu / 2, mpf(1) / 2, x) - q, mpf(10) ** -700, 1)
        t = mpmath.sqrt(nu * (1 / x - 1))
    else:
        t = mpmath.sqrt(nu * y / (1 - y))
    return -t if p < mpf(1) / 2 else t


def f_left(x, d1, d2):
    x, d1, d2 = X(x), mpf(d1), mpf(d2)
    return beta_reg(d1 / 2, d2 / 2, d1 * x / (d1 * x + d2))


def f_right(x, d1, d2):
    x, d1, d2 = X(x), mpf(d1), mpf(d2)
    return beta_upper(d1 / 2, d2 / 2, d1 * x / (d1 * x + d2))


def f_density(x, d1, d2):
    x, d1, d2 = X(x), mpf(d1), mpf(d2)
    return mpmath.exp((d1 / 2) * mpmath.log(d1 * x) + (d2 / 2) * mpmath.log(d2) - ((d1 + d2) / 2) *
                      mpmath.log(d1 * x + d2) - mpmath.log(x) - mpmath.log(mpmath.beta(d1 / 2, d2 / 2)))


def f_inv(p, d1, d2):
    """The F quantile; with a denominator in the millions by Newton's iteration from
    the quantile of χ²(d1)/d1, its limit."""
    if d2 < 10 ** 5:
        return inverse(lambda x: f_left(x, d1, d2), p, mpf(10) ** -330, mpf(10) ** 30)
    start = inverse(lambda x: gamma_p(mpf(d1) / 2, d1 * x / 2), p, mpf(10) ** -330, mpf(10) ** 30)
    return newton(lambda x: f_left(x, d1, d2) - X(p), lambda x: f_density(x, d1, d2), start)


def inverse(cdf, p, lo, hi):
    """The x with cdf(x) = p for an increasing cdf on [lo, hi], hi > lo > 0."""
    return root(lambda x: cdf(x) - X(p), lo, hi)


def binom_pmf(k, n, p):
    k, n, p = int(k), int(n), X(p)
    return mpmath.binomial(n, k) * p ** k * (1 - p) ** (n - k)


def binom_cdf(k, n, p):
    k, n, p = int(k), int(n), X(p)
    if n <= 2000:
        return mpmath.fsum(binom_pmf(j, n, p) for j in range(k + 1))
    return beta_upper(k + 1, n - k, p)


def poisson_pmf(k, m):
    k, m = int(k), X(m)
    return mpmath.exp(k * mpmath.log(m) - m - mpmath.loggamma(k + 1))


def hyp_pmf(k, n, big_k, big_n):
    k, n, big_k, big_n = (int(v) for v in (k, n, big_k, big_n))
    return mpmath.binomial(big_k, k) * mpmath.binomial(big_n - big_k, n - k) / mpmath.binomial(big_n, n)


def negbin_pmf(f, s, p):
    f, s, p = int(f), int(s), X(p)
    return mpmath.binomial(f + s - 1, f) * p ** s * (1 - p) ** f


def norm_inv(p):
    """Φ⁻¹(p) from the nearer tail."""
    p = X(p)
    if p == mpf(1) / 2:
        return mpf(0)
    tail = min(p, 1 - p)
    z = root(lambda z: mpmath.ncdf(-z) - tail, mpf(10) ** -30, 60)
    return -z if p < mpf(1) / 2 else z


def central_norm_inv(p):
    """Φ⁻¹(p) near the middle, where p − 1/2 is exact."""
    d = X(p) - mpf(1) / 2
    if d == 0:
        return mpf(0)
    z = root(lambda z: mpmath.erf(z / mpmath.sqrt(2)) / 2 - abs(d), mpf(10) ** -330, 60)
    return z if d > 0 else -z


def rows():
    # Normal.
    for x, m, s in [(0.5, 0, 1), (-38, 0, 1), (-1e-10, 0, 1), (30, 1, 2), (1e6 + 1, 1e6, 1), (-8, 0, 1)]:
        yield "NORM.DIST", [x, m, s, True], mpmath.ncdf(X(x), X(m), X(s))
        yield "NORM.DIST", [x, m, s, False], mpmath.npdf(X(x), X(m), X(s))
    for z in [-37.5, -10, -1e-12, 0.25, 1.5, 8.5]:
        yield "NORM.S.DIST", [z, True], mpmath.ncdf(X(z))
        yield "NORM.S.DIST", [z, False], mpmath.npdf(X(z))
    for p in [1e-300, 1e-100, 0.02, 0.3, 0.4999999999, 0.5000001, 0.9, 0.999999]:
        yield "NORM.S.INV", [p], central_norm_inv(p) if abs(X(p) - mpf(1) / 2) < mpf(1) / 4 else norm_inv(p)
    for p, m, s in [(1e-200, 5, 2), (0.975, 100, 15)]:
        yield "NORM.INV", [p, m, s], X(m) + X(s) * norm_inv(p)
    for x, m, s in [(1e-10, 0, 1), (3, 1, 0.5), (1e100, 0, 10)]:
        yield "LOGNORM.DIST", [x, m, s, True], mpmath.ncdf((mpmath.log(X(x)) - X(m)) / X(s))
        yield "LOGNORM.DIST", [x, m, s, False], mpmath.npdf((mpmath.log(X(x)) - X(m)) / X(s)) / (X(x) * X(s))
    for p, m, s in [(1e-100, 0, 1), (0.3, 2, 0.25)]:
        yield "LOGNORM.INV", [p, m, s], mpmath.exp(X(m) + X(s) * norm_inv(p))
    for z in [-40, -1e-8, 0.75, 5]:
        yield "PHI", [z], mpmath.npdf(X(z))
        yield "GAUSS", [z], mpmath.ncdf(X(z)) - mpf(1) / 2
    for x in [1e-12, -0.5, 0.999999, 0.3]:
        yield "FISHER", [x], mpmath.atanh(X(x))
    for y in [1e-12, -2, 0.3, 15]:
        yield "FISHERINV", [y], mpmath.tanh(X(y))
    for x, m, s in [(1e9 + 0.5, 1e9, 0.25), (1e-300, 0, 1e-300)]:
        yield "STANDARDIZE", [x, m, s], (X(x) - X(m)) / X(s)
    for alpha, s, n in [(0.05, 2.5, 50), (1e-10, 1, 1e6)]:
        yield "CONFIDENCE.NORM", [alpha, s, n], -norm_inv(X(alpha) / 2) * X(s) / mpmath.sqrt(X(n))

    # Exponential and Weibull.
    for x, lam in [(1e-20, 1), (700, 1), (2.5, 0.3)]:
        yield "EXPON.DIST", [x, lam, True], -mpmath.expm1(-X(lam) * X(x))
        yield "EXPON.DIST", [x, lam, False], X(lam) * mpmath.exp(-X(lam) * X(x))
    for x, a, b in [(1e-10, 2, 1), (3, 0.5, 2), (1.5, 5, 1.2)]:
        c = (X(x) / X(b)) ** X(a)
        yield "WEIBULL.DIST", [x, a, b, True], -mpmath.expm1(-c)
        yield "WEIBULL.DIST", [x, a, b, False], X(a) / X(b) * (X(x) / X(b)) ** (X(a) - 1) * mpmath.exp(-c)

    # Gamma function and its logarithm.
    for x in [1.000000000000001, 1 + 2 ** -40, 2 - 2 ** -40, 0.9999999, 2.0000001, 1.1, 1.9, 0.5, 3.5, 1e-300,
              1e6, 1e15, 1e300, 171.2]:
        yield "GAMMALN", [x], mpmath.loggamma(X(x))
    for x in [1.0000001, 2.5, 1e-5]:
        yield "GAMMALN.PRECISE", [x], mpmath.loggamma(X(x))
    for x in [1.5, 0.9999999999, 1e-10, 170.5, -0.5000001]:
        yield "GAMMA", [x], mpmath.gamma(X(x))

    # Gamma distribution.
    for x, a, b in [(1e-200, 1, 1), (0.5, 2, 1), (1e10, 1e10, 1), (1e10 + 1e5, 1e10, 1), (3, 0.01, 2),
                    (1e6, 1e6, 1), (50, 3, 2)]:
        yield "GAMMA.DIST", [x, a, b, True], gamma_p(X(a), X(x) / X(b))
        yield "GAMMA.DIST", [x, a, b, False], mpmath.exp((X(a) - 1) * mpmath.log(X(x)) - X(x) / X(b) -
                                                         X(a) * mpmath.log(X(b)) - mpmath.loggamma(X(a)))
    for p, a, b in [(1e-200, 1, 1), (1e-300, 1, 1), (1e-125, 1, 1), (1e-120, 1, 1), (0.5, 2, 3), (0.999, 0.5, 1),
                    (1e-50, 3, 1), (0.25, 1e6, 1)]:
        yield "GAMMA.INV", [p, a, b], X(b) * inverse(lambda x: gamma_p(X(a), x), p, mpf(10) ** -330, mpf(10) ** 8)

    # Beta.
    for x, a, b in [(0.5, 1e6, 1e6), (0.3, 2, 3), (1e-200, 0.5, 0.5), (0.999999, 5, 0.5), (0.5, 3, 3),
                    (0.4999, 1e6, 1e6), (0.01, 1e4, 1e5)]:
        yield "BETA.DIST", [x, a, b, True], beta_reg(a, b, X(x))
        yield "BETA.DIST", [x, a, b, False], mpmath.exp((X(a) - 1) * mpmath.log(X(x)) +
                                                        (X(b) - 1) * mpmath.log(1 - X(x)) -
                                                        mpmath.log(mpmath.beta(X(a), X(b))))
    for p, a, b in [(1e-300, 1, 1), (1e-100, 2, 3), (0.5, 2, 5), (0.99, 0.5, 0.5)]:
        yield "BETA.INV", [p, a, b], inverse(lambda x: beta_reg(a, b, x), p, mpf(10) ** -330, 1)

    # Chi-squared.
    for x, k in [(1e-300, 1), (3.5, 4), (2000, 1000), (1e-10, 2), (400, 10)]:
        yield "CHISQ.DIST", [x, k, True], gamma_p(mpf(k) / 2, X(x) / 2)
        yield "CHISQ.DIST.RT", [x, k], gamma_q(mpf(k) / 2, X(x) / 2)
    for x, k in [(3.5, 4), (2100, 2000), (2.0000001e6, 2e6)]:
        yield "CHISQ.DIST", [x, k, False], mpmath.exp((mpf(k) / 2 - 1) * mpmath.log(X(x)) - X(x) / 2 -
                                                      mpf(k) / 2 * mpmath.log(2) - mpmath.loggamma(mpf(k) / 2))
    for p, k in [(1e-150, 1), (0.05, 10), (0.5, 1e6)]:
        yield "CHISQ.INV", [p, k], inverse(lambda x: gamma_p(mpf(k) / 2, x / 2), p, mpf(10) ** -330, mpf(10) ** 8)
    for p, k in [(1e-300, 3), (0.5, 7)]:
        yield "CHISQ.INV.RT", [p, k], root(lambda x: X(p) - gamma_q(mpf(k) / 2, x / 2), mpf(10) ** -30, mpf(10) ** 5)

    # Student's t.
    for t, nu in [(8, 1e10), (-3, 5), (0.5, 1), (1e-10, 7), (-40, 3), (2, 1e6), (1e-5, 1e9)]:
        yield "T.DIST", [t, nu, True], t_left(t, nu)
        yield "T.DIST", [t, nu, False], t_density(t, nu)
    for t, nu in [(8, 1e10), (1e-10, 3), (50, 2), (3, 1e12)]:
        yield "T.DIST.2T", [t, nu], t_two(t, nu)
        yield "T.DIST.RT", [t, nu], t_two(t, nu) / 2
    for p, nu in [(0.4999999999, 7), (0.49999999, 7), (0.4999999, 7), (1e-10, 1e10), (0.975, 10), (1e-100, 2),
                  (0.5000000001, 3), (0.3, 1)]:
        yield "T.INV", [p, nu], t_inv(p, nu)
    for p, nu in [(0.9999999, 7), (0.05, 20), (0.999999999999, 2)]:
        yield "T.INV.2T", [p, nu], t_inv(1 - X(p) / 2, nu)
    for alpha, s, n in [(0.05, 2, 30), (0.5, 1, 5)]:
        yield "CONFIDENCE.T", [alpha, s, n], t_inv(1 - X(alpha) / 2, n - 1) * X(s) / mpmath.sqrt(X(n))

    # F.
    for x, d1, d2 in [(2.5, 3, 7), (1e-100, 2, 2), (1.0001, 1e6, 1e6), (50, 1, 1), (0.5, 3, 1e9)]:
        yield "F.DIST", [x, d1, d2, True], f_left(x, d1, d2)
        yield "F.DIST.RT", [x, d1, d2], f_right(x, d1, d2)
    for x, d1, d2 in [(2.5, 3, 7), (1.0001, 1e6, 1e6)]:
        yield "F.DIST", [x, d1, d2, False], f_density(x, d1, d2)
    for p, d1, d2 in [(1e-100, 1, 1), (1e-8, 3, 1e9), (0.5, 4, 9), (0.99, 10, 10)]:
        yield "F.INV", [p, d1, d2], f_inv(p, d1, d2)

    # Discrete.
    for k, n, p in [(5e9, 1e10, 0.5), (20, 1e9, 1e-8), (3, 10, 0.25), (0, 1000, 0.001), (1e6, 2e6, 0.5),
                    (999, 1000, 0.999)]:
        yield "BINOM.DIST", [k, n, p, False], binom_pmf(k, n, p)
    for k, n, p in [(3, 10, 0.25), (400, 1000, 0.5), (5e5, 1e6, 0.5), (10, 1e9, 1e-8)]:
        yield "BINOM.DIST", [k, n, p, True], binom_cdf(k, n, p)
    for n, p, s, s2 in [(100, 0.3, 20, 40), (1e6, 0.5, 499000, 501000)]:
        yield "BINOM.DIST.RANGE", [n, p, s, s2], binom_cdf(s2, n, p) - binom_cdf(s - 1, n, p)
    for k, m in [(1e9, 1e9), (5, 3), (0, 1e-10), (1e6, 999000), (2000, 1000)]:
        yield "POISSON.DIST", [k, m, False], poisson_pmf(k, m)
    for k, m in [(1e9, 1e9), (5, 3), (900, 1000)]:
        yield "POISSON.DIST", [k, m, True], gamma_q(int(k) + 1, X(m))
    for k, n, big_k, big_n in [(1, 1, 1, 1e9), (3, 10, 20, 50), (500, 1000, 1e6, 2e6), (0, 10, 1e6, 1e9)]:
        yield "HYPGEOM.DIST", [k, n, big_k, big_n, False], hyp_pmf(k, n, big_k, big_n)
    for k, n, big_k, big_n in [(10, 1000, 1e6, 1e9), (3, 10, 20, 50)]:
        yield "HYPGEOM.DIST", [k, n, big_k, big_n, True], mpmath.fsum(hyp_pmf(j, n, big_k, big_n)
                                                                      for j in range(int(k) + 1))
    for f, s, p in [(1e9, 10, 1e-8), (5, 3, 0.4), (1e6, 1e6, 0.5)]:
        yield "NEGBINOM.DIST", [f, s, p, False], negbin_pmf(f, s, p)
    for f, s, p in [(5, 3, 0.4), (100, 20, 0.2)]:
        yield "NEGBINOM.DIST", [f, s, p, True], beta_reg(s, f + 1, X(p))
