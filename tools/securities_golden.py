#!/usr/bin/python3
"""Writes expected results of depreciation, euro conversion, discount securities, bonds
and odd periods from outside oracles, as lines of the formula case table.

    cd tools && /usr/bin/python3 securities_golden.py > ../libs/calc/tests/cases/financial_securities_golden.txt

Two oracles, on a seeded random grid (dates between 1950 and 2080):
- Gnumeric (ssconvert --recalc of a CSV of formulas, dates written with DATE) for the
  depreciation functions, the discount and Treasury-bill functions, the securities
  paying at maturity, PRICE, YIELD, DURATION, MDURATION and the odd-period prices;
- Python's decimal for EUROCONVERT's roundings (halves away from zero on the decimal
  digits, and significant digits of the euro amount for triangulation).
The values are expectations, not the rules: where this system's rules differ from an
oracle the script leaves those arguments out or writes the rule's value, and says why:
- VDB: a span after the book value has reached salvage depreciates 0, where Gnumeric's
  sums leave rounding noise below 1e-6; such results are written as 0.
- AMORDEGRC: when the rest turns negative the rules give half the value in the last two
  periods, Gnumeric one period later; rows where they part carry the rule's value
  (worked here) and Gnumeric's in a comment.
- TBILLEQ: over 182 days the rules compare the bill with a one-coupon bond, Gnumeric
  keeps the short formula; only bills up to 182 days go to TBILLEQ.
- DURATION and MDURATION: Gnumeric times the cash flows by YEARFRAC, the rules by the
  days to the next coupon; the two agree only with settlement on a coupon date under the
  30/360 bases, the only cases asked.
- ODDFPRICE and ODDLPRICE: Gnumeric lays out actual-day quasi periods otherwise; only the
  30/360 bases are asked. Needs the gnumeric package
(installed by hand, never by CI).
"""

import datetime as dt
import math
import random
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Decimal

from gnumeric import recalc
from financial_golden import date_text, gnumeric_lines, number_text, random_date, version

FREQUENCIES = (1, 2, 4)


def whole(x):
    return math.trunc(x + math.copysign(0.49999999999999994, x))


def amordegrc_rule(cost, bought, first, salvage, period, rate, basis):
    life = 1 / rate
    coefficient = 1 if life < 3 else 1.5 if life < 5 else 2 if life <= 6 else 2.5
    v = rate * coefficient
    y = (first - bought).days / (360 if basis == 2 else 365)
    first_amount = whole(y * v * cost)
    if period == 0:
        return first_amount
    value = cost - first_amount
    rest = value - salvage
    d = 0
    for e in range(1, period + 1):
        d = whole(v * value)
        rest -= d
        if rest < 0:
            return whole(value / 2) if period - e <= 1 else 0
        value -= d
    return d


def depreciation_formulas(rng, amordegrc):
    out = []
    for _ in range(30):
        cost = rng.uniform(100, 1e6)
        salvage = rng.uniform(0, cost * 0.5)
        life = rng.randrange(2, 40)
        per = rng.randrange(1, life + 1)
        month = rng.randrange(1, 13)
        factor = rng.choice([1.5, 2, 3])
        start = rng.uniform(0, life - 1)
        end = rng.uniform(start, life)
        a = f"{number_text(cost)},{number_text(salvage)},{life}"
        out += [
            f"=SLN({a})",
            f"=SYD({a},{per})",
            f"=DB({a},{per},{month})",
            f"=DDB({a},{per},{factor})",
            f"=VDB({a},{number_text(start)},{number_text(end)},{factor})",
            f"=VDB({a},{number_text(start)},{number_text(end)},{factor},TRUE)",
        ]
    for _ in range(20):
        cost = rng.uniform(1000, 1e5)
        bought = random_date(rng, 1950, 2080)
        first = bought + dt.timedelta(days=rng.randrange(1, 365))
        salvage = rng.uniform(0, cost * 0.3)
        rate = rng.choice([0.1, 0.15, 0.2, 0.25, 0.3, 0.4])
        period = rng.randrange(0, 8)
        # actual/360 and actual/365: Gnumeric's 30/360 and actual/actual year fractions
        # follow other rules
        basis = rng.choice([2, 3])
        a = (f"{number_text(cost)},{date_text(bought)},{date_text(first)},{number_text(salvage)},"
             f"{period},{rate},{basis}")
        out.append(f"=AMORLINC({a})")
        amordegrc.append((f"=AMORDEGRC({a})", amordegrc_rule(cost, bought, first, salvage, period, rate, basis)))
    return out


def discount_formulas(rng):
    out = []
    for _ in range(25):
        settlement = random_date(rng, 1950, 2080)
        maturity = settlement + dt.timedelta(days=rng.randrange(1, 2000))
        # basis 1 counts the settlement year's days, where Gnumeric averages the years spanned
        basis = rng.choice([0, 2, 3, 4])
        pr = rng.uniform(80, 99.9)
        disc = rng.uniform(0.001, 0.1)
        a = f"{date_text(settlement)},{date_text(maturity)}"
        out += [
            f"=DISC({a},{number_text(pr)},100,{basis})",
            f"=PRICEDISC({a},{number_text(disc)},100,{basis})",
            f"=YIELDDISC({a},{number_text(pr)},100,{basis})",
            f"=INTRATE({a},{number_text(pr * 1000)},100000,{basis})",
            f"=RECEIVED({a},{number_text(pr * 1000)},{number_text(disc)},{basis})",
        ]
        bill = settlement + dt.timedelta(days=rng.randrange(1, 366))
        b = f"{date_text(settlement)},{date_text(bill)}"
        short = f"{date_text(settlement)},{date_text(settlement + dt.timedelta(days=rng.randrange(1, 183)))}"
        out += [f"=TBILLPRICE({b},{number_text(disc)})", f"=TBILLYIELD({b},{number_text(pr)})",
                f"=TBILLEQ({short},{number_text(disc)})"]
        issue = settlement - dt.timedelta(days=rng.randrange(1, 1000))
        m = f"{a},{date_text(issue)},{number_text(rng.uniform(0, 0.1))}"
        basis = rng.choice([2, 3])
        out += [f"=PRICEMAT({m},{number_text(disc)},{basis})", f"=YIELDMAT({m},{number_text(pr)},{basis})"]
    return out


def bond_formulas(rng):
    out = []
    for _ in range(30):
        settlement = random_date(rng, 1950, 2080)
        maturity = settlement + dt.timedelta(days=rng.randrange(30, 30 * 365))
        f = rng.choice(FREQUENCIES)
        basis = rng.choice([0, 1, 2, 3, 4])
        rate, yld = rng.uniform(0, 0.12), rng.uniform(0, 0.15)
        a = f"{date_text(settlement)},{date_text(maturity)}"
        pr = rng.uniform(70, 130)
        out += [
            f"=PRICE({a},{number_text(rate)},{number_text(yld)},100,{f},{basis})",
            f"=YIELD({a},{number_text(rate)},{number_text(pr)},100,{f},{basis})",
        ]
        # settlement on a coupon date, days up to 28 so the 30/360 fractions are whole
        start = settlement.replace(day=min(settlement.day, 28))
        months = 12 // f * rng.randrange(1, 40 * f)
        end_month = start.month - 1 + months
        end = start.replace(year=start.year + end_month // 12, month=end_month % 12 + 1)
        d = f"{date_text(start)},{date_text(end)},{number_text(rate)},{number_text(yld)},{f},{rng.choice([0, 4])}"
        out += [f"=DURATION({d})", f"=MDURATION({d})"]
    return out


def odd_formulas(rng):
    out = []
    for _ in range(20):
        issue = random_date(rng, 1950, 2070)
        settlement = issue + dt.timedelta(days=rng.randrange(1, 200))
        first = settlement + dt.timedelta(days=rng.randrange(1, 300))
        f = rng.choice(FREQUENCIES)
        maturity = first.replace(year=first.year + rng.randrange(1, 20)) if first.day < 29 else first.replace(
            day=28, year=first.year + rng.randrange(1, 20))
        basis = rng.choice([0, 4])
        rate, yld = rng.uniform(0, 0.12), rng.uniform(0, 0.15)
        out.append(f"=ODDFPRICE({date_text(settlement)},{date_text(maturity)},{date_text(issue)},"
                   f"{date_text(first)},{number_text(rate)},{number_text(yld)},100,{f},{basis})")
        last = random_date(rng, 1950, 2070)
        settle = last + dt.timedelta(days=rng.randrange(1, 200))
        mature = settle + dt.timedelta(days=rng.randrange(1, 300))
        out.append(f"=ODDLPRICE({date_text(settle)},{date_text(mature)},{date_text(last)},"
                   f"{number_text(rate)},{number_text(yld)},100,{f},{basis})")
    return out


EURO = {"BEF": ("40.3399", 0), "DEM": ("1.95583", 2), "ESP": ("166.386", 0), "FRF": ("6.55957", 2),
        "IEP": ("0.787564", 2), "ITL": ("1936.27", 0), "PTE": ("200.482", 0), "EUR": ("1", 2)}


def half_away(x, decimals):
    """x (a double) rounded on its shortest decimal digits, halves away from zero."""
    return Decimal(repr(x)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)


def sig_digits(x, digits):
    """The exact binary value of x to `digits` significant digits, ties to even."""
    d = Decimal(x)
    return float(d.quantize(Decimal(1).scaleb(d.adjusted() - digits + 1), rounding=ROUND_HALF_EVEN))


def euro_lines(rng):
    lines = []
    codes = sorted(EURO)
    for _ in range(40):
        source, target = rng.sample(codes, 2)
        number = round(rng.uniform(0, 1e5), rng.randrange(0, 4))
        euro = number / float(EURO[source][0])
        result = euro * float(EURO[target][0])
        lines.append(f'=EUROCONVERT({number_text(number)},"{source}","{target}") => '
                     f"{half_away(result, EURO[target][1])}")
        digits = rng.randrange(3, 8)
        if source != "EUR":
            euro = sig_digits(euro, digits)
        lines.append(f'=EUROCONVERT({number_text(number)},"{source}","{target}",TRUE,{digits}) => '
                     f"{number_text(euro * float(EURO[target][0]))} ~1e-15")
    return lines


def main():
    rng = random.Random(20261214)
    print("# Generated by tools/securities_golden.py; do not edit by hand.")
    print(f"# Gnumeric ({version(['ssconvert', '--version'])}): ssconvert --recalc of these formulas.")
    amordegrc = []
    formulas = depreciation_formulas(rng, amordegrc) + discount_formulas(rng) + bond_formulas(rng) + odd_formulas(rng)
    for line in gnumeric_lines(formulas):
        formula, value = line.split(" => ")
        if formula.startswith("=VDB(") and abs(float(value.split()[0])) < 1e-6:
            line = f"{formula} => 0"
        print(line)
    print("# AMORDEGRC: the rule's value worked by this script, checked against Gnumeric.")
    for (formula, rule), text in zip(amordegrc, recalc([f for f, _ in amordegrc])):
        if float(text) != rule:
            print(f"# Gnumeric: {text}")
        print(f"{formula} => {rule}")
    print("# Python decimal: EUROCONVERT's rounding to the target's decimals and triangulation digits.")
    for line in euro_lines(rng):
        print(line)


if __name__ == "__main__":
    main()
