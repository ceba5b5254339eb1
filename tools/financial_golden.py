#!/usr/bin/python3
"""Writes expected results of the financial family from outside oracles, as lines of
the formula case table.

    /usr/bin/python3 tools/financial_golden.py > libs/calc/tests/cases/financial_golden.txt

Three oracles, each on a seeded random grid (rates, periods and dates between 1901 and
2099):
- Gnumeric (ssconvert --recalc of a CSV of formulas, dates written with DATE) for the
  time-value-of-money functions, NPV, XNPV, MIRR, FVSCHEDULE, the 30/360 coupon day
  counts, and ACCRINT and ACCRINTM under the actual/360 and actual/365 bases (Gnumeric's
  30/360 and actual/actual year fractions follow other rules, and its ACCRINT accrues
  from the first interest date once settlement is past it, where ours accrues from issue);
- Python's datetime for coupon dates (COUPPCD, COUPNCD, COUPNUM) and the actual-day
  counts of COUPDAYBS, COUPDAYS and COUPDAYSNC;
- mpmath's findroot (30 digits) for the roots of RATE, IRR and XIRR: the root itself,
  not the solver's path, so cases have one root.
The values are expectations, not the rules: where this system's rules differ from an
oracle the script says so and writes the rule's value. RATE's cases with payments at
the start have a nonzero future value: with fv = 0, f(-1) = 0 too, and the solver may
find that root (financial.txt shows it). Needs the gnumeric
and python3-mpmath packages (installed by hand, never by CI).
"""

import calendar
import datetime as dt
import math
import random
import subprocess

import mpmath

from gnumeric import recalc

EPOCH = dt.date(1899, 12, 30)
FREQUENCIES = (1, 2, 4)

def serial(d):
    return (d - EPOCH).days


def date_text(d):
    return f"DATE({d.year},{d.month},{d.day})"


def number_text(x):
    text = repr(float(x))
    return text[:-2] if text.endswith(".0") else text


def array_text(values):
    return "{" + ",".join(number_text(v) for v in values) + "}"


def random_date(rng, first=1901, last=2099):
    start = dt.date(first, 1, 1)
    return start + dt.timedelta(days=rng.randrange((dt.date(last, 12, 31) - start).days + 1))


def gnumeric_value(text):
    """A case-table constant from Gnumeric's CSV text, or None for a text result."""
    if text.startswith("#"):
        return text
    try:
        return number_text(float(text))
    except ValueError:
        return None


# Time value of money, cash flows and securities through Gnumeric.

def tvm_formulas(rng):
    out = []
    for _ in range(40):
        r = rng.choice([0, rng.uniform(-0.05, 0.25), rng.uniform(0.001, 0.02)])
        # growth (1 + r)^n within 1/50..50: beyond it interest and principal cancel to
        # noise in every implementation and the oracle checks nothing
        n = rng.randrange(1, 361 if r == 0 else min(361, int(math.log(50) / abs(math.log1p(r))) + 2))
        pv = rng.choice([-1, 1]) * rng.uniform(100, 1e6)
        fv = rng.choice([0, rng.uniform(-1e5, 1e5)])
        # a payment above the interest, so NPER has an answer
        pmt = -(abs(pv) * max(r, 0) + rng.uniform(10, 5e4)) * (1 if pv > 0 else -1)
        t = rng.choice([0, 1])
        per = rng.randrange(1, n + 1)
        start = rng.randrange(1, n + 1)
        end = rng.randrange(start, n + 1)
        a = f"{number_text(r)},{n}"
        out += [
            f"=PMT({a},{number_text(pv)},{number_text(fv)},{t})",
            f"=PV({a},{number_text(pmt)},{number_text(fv)},{t})",
            f"=FV({a},{number_text(pmt)},{number_text(pv)},{t})",
            f"=NPER({number_text(r)},{number_text(pmt)},{number_text(pv)},{number_text(fv)},{t})",
            f"=IPMT({number_text(r)},{per},{n},{number_text(pv)},{number_text(fv)},{t})",
            f"=PPMT({number_text(r)},{per},{n},{number_text(pv)},{number_text(fv)},{t})",
            f"=ISPMT({number_text(r)},{per},{n},{number_text(pv)})",
        ]
        if r > 0 and pv > 0:
            out += [
                f"=CUMIPMT({a},{number_text(pv)},{start},{end},{t})",
                f"=CUMPRINC({a},{number_text(pv)},{start},{end},{t})",
            ]
    for _ in range(20):
        rate = rng.uniform(0.001, 0.3)
        npery = rng.choice([1, 2, 4, 12, 52, 365, rng.uniform(1, 30)])
        pv, fv = rng.uniform(1, 1e4), rng.uniform(1, 1e5)
        n = rng.randrange(1, 100)
        flows = [rng.uniform(-1e4, 1e4) for _ in range(rng.randrange(1, 8))]
        schedule = [rng.uniform(-0.1, 0.3) for _ in range(rng.randrange(1, 6))]
        mirr = [-rng.uniform(1e3, 1e4)] + [rng.uniform(-1e3, 5e3) for _ in range(rng.randrange(2, 8))]
        out += [
            f"=EFFECT({number_text(rate)},{number_text(npery)})",
            f"=NOMINAL({number_text(rate)},{number_text(npery)})",
            f"=RRI({n},{number_text(pv)},{number_text(fv)})",
            f"=NPV({number_text(rate)},{','.join(number_text(v) for v in flows)})",
            f"=FVSCHEDULE({number_text(pv)},{array_text(schedule)})",
            f"=MIRR({array_text(mirr)},{number_text(rate)},{number_text(rng.uniform(0, 0.3))})",
        ]
    return out


def dated_flows(rng):
    first = random_date(rng, 1901, 2090)
    dates = [first] + sorted(first + dt.timedelta(days=rng.randrange(1, 3000)) for _ in range(rng.randrange(1, 7)))
    values = [-rng.uniform(1e3, 1e5)] + [rng.uniform(0, 3e4) for _ in dates[1:]]
    return values, dates


def security_formulas(rng):
    out = []
    for _ in range(30):
        values, dates = dated_flows(rng)
        rate = rng.uniform(0.001, 0.4)
        out.append(f"=XNPV({number_text(rate)},{array_text(values)},{array_text(serial(d) for d in dates)})")
    for _ in range(40):
        issue = random_date(rng, 1901, 2090)
        settlement = issue + dt.timedelta(days=rng.randrange(1, 3000))
        first = settlement + dt.timedelta(days=rng.randrange(0, 800))
        rate, par = rng.uniform(0.001, 0.2), rng.choice([1000, rng.uniform(100, 1e5)])
        f, basis = rng.choice(FREQUENCIES), rng.choice([2, 3])
        out.append(f"=ACCRINTM({date_text(issue)},{date_text(settlement)},{number_text(rate)},"
                   f"{number_text(par)},{basis})")
        out.append(f"=ACCRINT({date_text(issue)},{date_text(first)},{date_text(settlement)},"
                   f"{number_text(rate)},{number_text(par)},{f},{basis})")
    return out


def thirty_360_coupon_lines(rng):
    """COUPDAYBS and COUPDAYS from Gnumeric; COUPDAYSNC under these bases is by rule the
    period less COUPDAYBS, where Gnumeric counts from settlement to the next coupon."""
    cases = []
    for _ in range(60):
        settlement = random_date(rng, 1901, 2090)
        maturity = settlement + dt.timedelta(days=rng.randrange(1, 12000))
        f, basis = rng.choice(FREQUENCIES), rng.choice([0, 4])
        cases.append((f"{date_text(settlement)},{date_text(maturity)},{f},{basis}", f))
    since = [f"=COUPDAYBS({args})" for args, _ in cases]
    lines = gnumeric_lines(since + [f"=COUPDAYS({args})" for args, _ in cases])
    for (args, f), days in zip(cases, recalc(since)):
        lines.append(f"=COUPDAYSNC({args}) => {number_text(360 / f - float(days))}")
    return lines


def gnumeric_lines(formulas):
    lines = []
    for formula, text in zip(formulas, recalc(formulas)):
        value = gnumeric_value(text)
        if value is None:
            continue
        tolerance = "" if value.startswith("#") else " ~1e-11"
        lines.append(f"{formula} => {value}{tolerance}")
    return lines


# Coupon dates and actual-day counts through datetime.

def coupon_date(maturity, k, step):
    """Coupon date k steps of step months before maturity, end-of-month rule included."""
    months = maturity.year * 12 + maturity.month - 1 - k * step
    year, month = divmod(months, 12)
    length = calendar.monthrange(year, month + 1)[1]
    end_of_month = maturity.day == calendar.monthrange(maturity.year, maturity.month)[1]
    return dt.date(year, month + 1, length if end_of_month else min(maturity.day, length))


def coupon_lines(rng):
    lines = []
    for _ in range(80):
        settlement = random_date(rng, 1901, 2090)
        maturity = settlement + dt.timedelta(days=rng.randrange(1, 12000))
        if rng.random() < 0.2:  # the last day of a month, for the end-of-month rule
            maturity = maturity.replace(day=calendar.monthrange(maturity.year, maturity.month)[1])
        f = rng.choice(FREQUENCIES)
        step = 12 // f
        k = 0
        while coupon_date(maturity, k, step) > settlement:
            k += 1
        previous, following = coupon_date(maturity, k, step), coupon_date(maturity, k - 1, step)
        for basis in (1, 2, 3):
            args = f"{date_text(settlement)},{date_text(maturity)},{f},{basis}"
            days = {1: (following - previous).days, 2: 360 / f, 3: 365 / f}[basis]
            lines += [
                f"=COUPDAYBS({args}) => {(settlement - previous).days}",
                f"=COUPDAYSNC({args}) => {(following - settlement).days}",
                f"=COUPDAYS({args}) => {number_text(days)}",
            ]
        args = f"{date_text(settlement)},{date_text(maturity)},{f}"
        lines += [
            f"=COUPPCD({args}) => {serial(previous)}",
            f"=COUPNCD({args}) => {serial(following)}",
            f"=COUPNUM({args}) => {k}",
        ]
    return lines


# Roots through mpmath.

mpmath.mp.dps = 30


def root_text(f, guess, scale):
    root = mpmath.findroot(f, mpmath.mpf(guess))
    assert abs(f(root)) < scale * mpmath.mpf(10) ** -25, "no root near the guess"
    return number_text(float(root))


def root_lines(rng):
    lines = []
    for _ in range(25):
        r0, n, pv, t = rng.uniform(0.001, 0.3), rng.randrange(2, 120), rng.uniform(1e3, 1e6), rng.choice([0, 1])
        g = (1 + r0) ** n
        fv = -rng.uniform(1, pv) if t else 0
        pmt = round(-(pv * g + fv) * r0 / ((1 + r0 * t) * (g - 1)), 2)

        def rate_f(r, n=n, pmt=pmt, pv=pv, fv=fv, t=t):
            r = mpmath.mpf(r)
            g = (1 + r) ** n
            return pv * g + pmt * (1 + r * t) * (g - 1) / r + fv

        lines.append(f"=RATE({n},{number_text(pmt)},{number_text(pv)},{number_text(fv)},{t}) => "
                     f"{root_text(rate_f, r0, pv * g)} ~1e-10")
    for _ in range(25):
        flows = [-rng.uniform(1e3, 1e5)] + [rng.uniform(0, 3e4) for _ in range(rng.randrange(2, 12))]
        if sum(flows) <= 0:
            flows[-1] += -sum(flows) + rng.uniform(1, 1e4)  # one sign change and a positive root

        def npv(r, flows=flows):
            return sum(v / (1 + r) ** i for i, v in enumerate(flows))

        lines.append(f"=IRR({array_text(flows)}) => {root_text(npv, 0.1, -flows[0])} ~1e-10")
    for _ in range(25):
        values, dates = dated_flows(rng)
        if sum(values) <= 0:
            values[-1] += -sum(values) + rng.uniform(1, 1e4)
        days = [(d - dates[0]).days for d in dates]

        def xnpv(r, values=values, days=days):
            return sum(v / (1 + r) ** (mpmath.mpf(t) / 365) for v, t in zip(values, days))

        lines.append(f"=XIRR({array_text(values)},{array_text(serial(d) for d in dates)}) => "
                     f"{root_text(xnpv, 0.1, -values[0])} ~1e-10")
    return lines


def version(command):
    return subprocess.run(command, capture_output=True, text=True).stdout.strip().splitlines()[0]


def main():
    rng = random.Random(20261214)
    print("# Generated by tools/financial_golden.py; do not edit by hand.")
    print(f"# Gnumeric ({version(['ssconvert', '--version'])}): ssconvert --recalc of these formulas.")
    for line in gnumeric_lines(tvm_formulas(rng) + security_formulas(rng)) + thirty_360_coupon_lines(rng):
        print(line)
    print("# Python datetime: coupon dates stepped back from maturity, actual-day counts.")
    for line in coupon_lines(rng):
        print(line)
    print(f"# mpmath {mpmath.__version__} findroot at 30 digits: the root of RATE, IRR and XIRR.")
    for line in root_lines(rng):
        print(line)


if __name__ == "__main__":
    main()
