#!/usr/bin/env python3
"""Writes outside expectations for the text family's case mappings and fixed
decimals, computed with Python's own tables and decimal module (run by hand).

    python3 tools/text_golden.py case > libs/functions/tests/golden/text_case.inc
    python3 tools/text_golden.py fixed > libs/functions/tests/golden/text_fixed.inc

case: {CODE_POINT, "LOWER", "UPPER"} for every character assigned in Python's
Unicode version (14 in Debian 12, which ICU's tables also cover) whose full
lower- or upper-case mapping (str.lower, str.upper) is not itself.

fixed: {X, DECIMALS, "FORMAT_FIXED", "FIXED"}: the exact decimal expansion of the
double X correctly rounded to DECIMALS places (format_fixed, no grouping), and
FIXED(X, DECIMALS) with halves away from zero on the shortest digits of X and
grouping. Doubles are written with repr, which reads back exactly.
"""

import random
import sys
import unicodedata
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Context, Decimal

WIDE = Context(prec=5000, Emax=10**6, Emin=-(10**6))


def c_string(text):
    return '"' + "".join("\\x%02X" % b for b in text.encode("utf-8")) + '"'


def case_rows():
    print("// Written by tools/text_golden.py from Python's str.lower and str.upper,")
    print("// Unicode %s." % unicodedata.unidata_version)
    for cp in range(1, 0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        c = chr(cp)
        if unicodedata.category(c) == "Cn":
            continue
        if c.lower() == c and c.upper() == c:
            continue
        print("{0x%X, %s, %s}," % (cp, c_string(c.lower()), c_string(c.upper())))


def grouped(digits):
    head, _, tail = digits.partition(".")
    parts = []
    while len(head) > 3:
        parts.insert(0, head[-3:])
        head = head[:-3]
    parts.insert(0, head)
    return ",".join(parts) + ("." + tail if tail else "")


def expansion(d, places):
    q = d.quantize(Decimal(1).scaleb(-places, WIDE), rounding=ROUND_HALF_EVEN, context=WIDE)
    return format(q.copy_abs(), "f")


def fixed_text(x, places):
    r = Decimal(repr(x)).quantize(Decimal(1).scaleb(-places, WIDE), rounding=ROUND_HALF_UP, context=WIDE)
    # The rounded value is a double again before it is written out.
    rd = float(r)
    text = grouped(expansion(Decimal(rd), max(places, 0)))
    return ("-" if rd < 0 else "") + text


def fixed_rows():
    print("// Written by tools/text_golden.py with Python's decimal module.")
    rng = random.Random(61)
    values = [0.1, 2.675, 1.005, -1234.567, 0.5, 1.5, 2.5, 1e15 + 0.3, 123456789.125, 5e-324]
    for _ in range(200):
        values.append(rng.uniform(-1, 1) * 10 ** rng.randint(-12, 20))
    for x in values:
        for places in (0, 2, 5, 17, 20, 30, -2):
            ff = expansion(Decimal(x), max(places, 0))
            print("{%r, %d, \"%s\", \"%s\"}," % (x, places, ff, fixed_text(x, places)))


if __name__ == "__main__":
    {"case": case_rows, "fixed": fixed_rows}[sys.argv[1]]()
