"""The shared pieces of tools/precision_golden.py and its grids: formula text
from Python values, the double nearest a reference, and root finding at 50 digits."""

import re

import mpmath
from mpmath import mp, mpf, mpc

mp.dps = 50


class Raw(str):
    """An argument written into the formula as it stands: DATE(2020,1,15), {1,2,3}, A1:A9."""


def arg_text(a):
    if isinstance(a, Raw):
        return str(a)
    if isinstance(a, bool):
        return "TRUE" if a else "FALSE"
    if isinstance(a, str):
        return '"' + a.replace('"', '""') + '"'
    if isinstance(a, int):
        return str(a)
    return repr(float(a)).replace("e", "E")


def array(values):
    """An array constant of numbers."""
    return Raw("{" + ",".join(arg_text(v) for v in values) + "}")


def formula(fn, args):
    return f"={fn}({','.join(arg_text(a) for a in args)})"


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


def cx(text):
    """The complex number a text holds, each part the double its digits round to; a lone i is 1i."""
    z = mpc(mpf(text), 0) if "i" not in text else \
        mpmath.mpmathify(re.sub(r"(^|[+-])i$", r"\g<1>1i", text).replace("i", "j"))
    return mpc(float(z.real), float(z.imag))


def exact(x):
    """A double argument as the exact number a cell holds."""
    if isinstance(x, (int, type(mpf(0)))):
        return mpf(x)
    return mpf(float(x))


def root(f, lo, hi, logarithmic=True, steps=240):
    """The x in [lo, hi] where the monotone f changes sign, by bisection (in log x)."""
    lo, hi = mpf(lo), mpf(hi)
    flo = f(lo)
    for _ in range(steps):
        mid = mpmath.sqrt(lo * hi) if logarithmic else (lo + hi) / 2
        fm = f(mid)
        if fm == 0:
            return mid
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


def newton(f, slope, x, steps=60):
    """A root of f by Newton's iteration from x, to a relative step of 1e-30."""
    for _ in range(steps):
        step = f(x) / slope(x)
        x -= step
        if abs(step) <= abs(x) * mpf(10) ** -30:
            return x
    raise ValueError("Newton's iteration did not settle")
