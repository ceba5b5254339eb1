#!/usr/bin/python3
"""Writes expected month, year and weekday series steps from Python's calendar arithmetic.

    /usr/bin/python3 tools/fill_dates_golden.py > libs/engine/tests/golden/fill_dates.txt

dateutil's relativedelta adds months and years with month-end clamping; its
rrule lists the weekdays (Monday to Friday) after or before a date. Each row
is: date system (1900 or 1904), start date (YYYY-MM-DD), unit (month, year,
weekday), step, k, and the serial of the series' k-th value after the start.
Starts lie between 1901 and 9000, so the fictitious 29 February 1900 plays no
part. The cases are drawn from a fixed seed, with every month end and leap day
of a few years added.
"""

import datetime as dt
import random

from dateutil.relativedelta import relativedelta
from dateutil.rrule import DAILY, FR, MO, TH, TU, WE, rrule

EPOCHS = {1900: dt.date(1899, 12, 30), 1904: dt.date(1904, 1, 1)}
WEEKDAYS = (MO, TU, WE, TH, FR)


def months_on(start, unit, step, k):
    months = k * step * (12 if unit == "year" else 1)
    return start + relativedelta(months=months)


def weekdays_on(start, step, k):
    count = k * abs(step)
    if count == 0:
        return start
    span = dt.timedelta(days=count * 2 + 10)
    if step > 0:
        days = rrule(DAILY, byweekday=WEEKDAYS, dtstart=start + dt.timedelta(days=1), count=count)
        return list(days)[-1].date()
    days = list(rrule(DAILY, byweekday=WEEKDAYS, dtstart=start - span, until=start - dt.timedelta(days=1)))
    return days[-count].date()


def row(system, start, unit, step, k):
    """The case's line, or None when the series leaves the dates both oracles share."""
    end = weekdays_on(start, step, k) if unit == "weekday" else months_on(start, unit, step, k)
    if end < dt.date(1900, 3, 1) or end < EPOCHS[system]:
        return None
    serial = (end - EPOCHS[system]).days
    return f"{system} {start.isoformat()} {unit} {step} {k} {serial}"


def emit(line):
    if line is not None:
        print(line)


def starts(rng):
    for year in (1999, 2000, 2023, 2024, 2100):
        for month in range(1, 13):
            yield dt.date(year, month, 1) + relativedelta(day=31)  # the month's last day
    for _ in range(100):
        yield dt.date(rng.randint(1901, 9000), rng.randint(1, 12), rng.randint(1, 28))


def main():
    rng = random.Random(45)
    print("# system start unit step k serial; written by tools/fill_dates_golden.py")
    for start in starts(rng):
        system = rng.choice((1900, 1904)) if start.year > 1904 else 1900
        unit = rng.choice(("month", "year", "weekday"))
        step = rng.choice((-3, -2, -1, 1, 1, 2, 5, 13)) if unit != "weekday" else rng.choice((-7, -2, -1, 1, 1, 3, 10))
        k = rng.randint(1, 40)
        emit(row(system, start, unit, step, k))
        # Every unit for the month ends, whose clamping is the point.
        if start.day >= 28:
            for other in ("month", "year", "weekday"):
                if other != unit:
                    emit(row(system, start, other, 1, rng.randint(1, 30)))


main()
