#!/usr/bin/python3
"""Writes expected pivot-table totals from pandas' pivot_table.

    /usr/bin/python3 tools/pivot_golden.py > libs/engine/tests/golden/pivot_oracle.txt

The source is 10,000 rows drawn from the same linear congruential generator as
the oracle case of libs/engine/tests/pivot_compute_test.cpp: Region (R0 to
R6), City (C0 to C4), Kind (K0 to K3) and an integer Amount from -100,000 to
100,000, so every sum is exact. Each line is: region, city, kind, function and value, tab-separated;
"All" is a grand total, an empty city a region's total. Region totals come
from a second table on Region alone, since margins give only grand totals.
"""

import pandas as pd

FUNCTIONS = (("sum", "Sum"), ("mean", "Average"), ("std", "StdDev"), ("var", "Var"), ("count", "Count"))


def rows(count):
    x = 2026

    def draw():
        nonlocal x
        x = (x * 1103515245 + 12345) % 2**31
        return x

    for _ in range(count):
        # The low bits of this generator repeat with a short period; labels take the high ones.
        region = "R%d" % ((draw() >> 16) % 7)
        city = "C%d" % ((draw() >> 16) % 5)
        kind = "K%d" % ((draw() >> 16) % 4)
        amount = draw() % 200001 - 100000
        yield region, city, kind, amount


def lines(frame, index):
    table = pd.pivot_table(frame, index=index, columns="Kind", values="Amount",
                           aggfunc=[name for name, _ in FUNCTIONS], margins=True, margins_name="All")
    for key, row in table.iterrows():
        region, city = (key if isinstance(key, tuple) else (key, ""))
        if len(index) == 1 and region == "All":
            continue  # the first table has it
        for (function, kind), value in row.items():
            if pd.isna(value):
                continue
            name = dict(FUNCTIONS)[function]
            yield "%s\t%s\t%s\t%s\t%r" % (region, city, kind, name, float(value))


def main():
    frame = pd.DataFrame(list(rows(10000)), columns=["Region", "City", "Kind", "Amount"])
    for index in (["Region", "City"], ["Region"]):
        for line in lines(frame, index):
            print(line)


main()
