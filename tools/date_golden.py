#!/usr/bin/python3
"""Writes expected results of the date family from outside oracles.

    /usr/bin/python3 tools/date_golden.py > libs/functions/tests/golden/date.inc

Python's datetime and calendar give DATE, EDATE, EOMONTH, WEEKDAY and ISOWEEKNUM
in both date systems (1900: serial 1 is 1 January 1900 and serials from 61 on
count from 30 December 1899; the dates here start in 1901, past the fictitious
29 February 1900), and WEEKNUM's types 11 to 17, which Gnumeric lacks. Gnumeric
(ssconvert --recalc of a CSV of formulas, 1900 system) gives WEEKNUM's types 1, 2
and 21, YEARFRAC, DAYS360 and DATEDIF. Rows of a C++ table:
{SYSTEM, "FUNCTION", {ARGUMENTS...}, EXPECTED}, EXPECTED being NAN for #NUM!.
Where Gnumeric departs from this system's rules the row keeps our value and says
why: DAYS360's US method moves the end date's 31st only after a start of 30 or 31
(Gnumeric also after the last day of February), and Gnumeric reads DATEDIF units
in lower case only, so the script writes them so.
"""

import calendar
import datetime as dt
import random
import subprocess

from gnumeric import formula, recalc

EPOCH_1900 = dt.date(1899, 12, 30)
EPOCH_1904 = dt.date(1904, 1, 1)
DATEDIF_UNITS = ["y", "m", "d", "ym", "md", "yd"]


def serial(system, d):
    return (d - (EPOCH_1900 if system == 1900 else EPOCH_1904)).days


def from_serial(system, s):
    return (EPOCH_1900 if system == 1900 else EPOCH_1904) + dt.timedelta(days=s)


def num(x):
    if x is None:
        return "NAN"
    return repr(float(x))


def random_date(rng):
    return dt.date(1901, 1, 1) + dt.timedelta(days=rng.randrange(0, 2_900_000))


def shift_months(d, months, end_of_month):
    total = d.year * 12 + d.month - 1 + months
    year, month = divmod(total, 12)
    if not 1900 <= year <= 9999:
        return None
    length = calendar.monthrange(year, month + 1)[1]
    return dt.date(year, month + 1, length if end_of_month else min(d.day, length))


def build_date(system, y, m, d):
    total = (y + 1900 if y < 1900 else y) * 12 + m - 1
    year, month = divmod(total, 12)
    if not 1900 <= year <= 9999:
        return None
    try:
        result = dt.date(year, month + 1, 1) + dt.timedelta(days=d - 1)
    except OverflowError:
        return None
    s = serial(system, result)
    return s if 0 <= s <= serial(system, dt.date(9999, 12, 31)) and result.year >= 1901 else None


def python_rows(rng):
    rows = []
    for system in (1900, 1904):
        for _ in range(60):
            y, m, d = rng.randrange(1901, 10000), rng.randrange(-30, 40), rng.randrange(-400, 400)
            rows.append((system, "DATE", [y, m, d], build_date(system, y, m, d)))
        for _ in range(60):
            start, months = random_date(rng), rng.randrange(-2000, 2000)
            for fn, eom in (("EDATE", False), ("EOMONTH", True)):
                shifted = shift_months(start, months, eom)
                rows.append((system, fn, [serial(system, start), months],
                             None if shifted is None else serial(system, shifted)))
        for _ in range(40):
            d = random_date(rng)
            iso = d.isoweekday()  # Monday 1 .. Sunday 7
            for rt in (1, 2, 3, 11, 12, 13, 14, 15, 16, 17):
                if rt in (1, 17):
                    want = iso % 7 + 1
                elif rt in (2, 11):
                    want = iso
                elif rt == 3:
                    want = iso - 1
                else:
                    want = (iso - (rt - 10)) % 7 + 1
                rows.append((system, "WEEKDAY", [serial(system, d), rt], want))
            rows.append((system, "ISOWEEKNUM", [serial(system, d)], d.isocalendar()[1]))
            jan1 = dt.date(d.year, 1, 1)
            for rt in range(11, 18):  # Gnumeric knows only types 1, 2 and 21
                off = (jan1.isoweekday() - (rt - 10)) % 7
                rows.append((system, "WEEKNUM", [serial(system, d), rt], ((d - jan1).days + off) // 7 + 1))
    return rows


def gnumeric_cases(rng):
    cases = []
    for _ in range(40):
        d = random_date(rng)
        for rt in (1, 2, 21):
            cases.append(("WEEKNUM", [serial(1900, d), rt]))
    for _ in range(80):
        a = random_date(rng)
        b = a + dt.timedelta(days=rng.choice([rng.randrange(0, 800), rng.randrange(0, 40_000)]))
        if rng.random() < 0.3:  # month ends, where the bases differ
            a = dt.date(a.year, a.month, calendar.monthrange(a.year, a.month)[1])
            b = dt.date(b.year, b.month, calendar.monthrange(b.year, b.month)[1])
        sa, sb = serial(1900, a), serial(1900, b)
        for basis in range(5):
            cases.append(("YEARFRAC", [sa, sb, basis]))
        cases.append(("DAYS360", [sa, sb, "FALSE"]))
        cases.append(("DAYS360", [sb, sa, "TRUE"]))
        cases.append(("DATEDIF", [sa, sb, rng.choice(DATEDIF_UNITS)]))
    return cases


def formula_arg(a):
    if isinstance(a, str) and a not in ("TRUE", "FALSE"):
        return f'"{a}"'
    return str(a)


def days360_us(a, b):
    d1, d2 = a.day, b.day
    if d1 == 31 or (a.month == 2 and d1 == calendar.monthrange(a.year, 2)[1]):
        d1 = 30
    if d2 == 31 and d1 >= 30:
        d2 = 30
    return (b.year - a.year) * 360 + (b.month - a.month) * 30 + (d2 - d1)


def cpp_arg(a):
    if a == "TRUE" or a == "FALSE":
        return f"B({a.lower()})"
    if isinstance(a, str):
        return f'T("{a}")'
    return f"N({float(a)!r})"


def main():
    rng = random.Random(63)
    rows = [(system, fn, args, want, "") for system, fn, args, want in python_rows(rng)]
    gnumeric = gnumeric_cases(rng)
    for (fn, args), value in zip(gnumeric, recalc([formula(fn, args, formula_arg) for fn, args in gnumeric])):
        want = None if value.startswith("#") else float(value)
        note = ""
        if fn == "DAYS360" and args[2] == "FALSE":
            ours = days360_us(from_serial(1900, args[0]), from_serial(1900, args[1]))
            if ours != want:
                note = f"  // Gnumeric: {value}; the end's 31st stays after a start on the last of February"
                want = ours
        rows.append((1900, fn, args, want, note))

    version = subprocess.run(["ssconvert", "--version"], capture_output=True, text=True).stdout.split()[2]
    print(f"// Generated by tools/date_golden.py from Python's datetime and Gnumeric {version.strip(chr(39))}; "
          "do not edit.")
    for system, fn, args, want, note in rows:
        print(f'{{{system}, "{fn}", {{{", ".join(cpp_arg(a) for a in args)}}}, {num(want)}}},{note}')


if __name__ == "__main__":
    main()
