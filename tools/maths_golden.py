#!/usr/bin/python3
"""Writes expected results of the maths rows computed by Gnumeric: the formulas go
into a CSV, `ssconvert --recalc` computes them, and the values come back as CSV.
ROUND is also computed with Python's decimal module on repr(x), which rounds the
shortest digits halves away from zero as ROUND does. Needs Debian's gnumeric.

    /usr/bin/python3 tools/maths_golden.py > libs/functions/tests/golden/maths.jsonl

Rows of a golden file: {"fn": FUNCTION, "args": [ARGUMENTS...], "want": RESULT,
"tolerance": TOLERANCE}, the arguments numbers, texts and booleans, the result an
error literal or a number. A tolerance of 0 asks for the same number; otherwise the
numbers agree within that relative difference (the last bits of the elementary
functions belong to the C library, and Gnumeric computes in long double).
Where Gnumeric's value differs from the function as specified, the row holds the
specified value and says Gnumeric's in its "note" (DIFFERENCES). Gnumeric has no
CEILING.MATH, FLOOR.MATH, CEILING.PRECISE, FLOOR.PRECISE, ISO.CEILING or PERCENTOF,
and the conditional aggregates need ranges: their tests have tables of their own.
"""

import math
import random

from gnumeric import formula, golden_arg, golden_line, recalc
from rounding_golden import round_half_away

# Relative tolerance of the elementary functions.
LIBRARY = 1e-14

# Formula -> (the specified result as printed, why Gnumeric differs).
DIFFERENCES = {
    '=SUM("3",TRUE)': ("4", "text and booleans written in the formula count as numbers"),
    "=SIN(134217728)": ("#NUM!", "angles from 2^27 on are refused"),
    "=COS(-134217728)": ("#NUM!", "angles from 2^27 on are refused"),
    "=COTH(200000000)": ("#NUM!", "COTH shares the 2^27 bound of the trigonometric rows"),
    "=COT(0)": ("#DIV/0!", "a zero angle divides by zero"),
    "=CSC(0)": ("#DIV/0!", "a zero angle divides by zero"),
    "=EXP(710)": ("#NUM!", "past the largest double, where Gnumeric's long double still reaches"),
    "=LOG(5,1)": ("#DIV/0!", "base 1 divides by ln 1 = 0"),
    "=RANDBETWEEN(1.2,1.8)": ("#NUM!", "bottom rounds up to 2 and top down to 1"),
    "=ROUNDUP(0.30000000000000004,1)": ("0.3", "the number is snapped to 15 digits first"),
    "=ROUNDUP(5,-400)": ("#NUM!", "10^400 overflows a double"),
    "=MROUND(0,-3)": ("0", "a number of 0 gives 0"),
    "=CEILING(-2.5,1)": ("-2", "a negative number with a positive significance rounds toward zero"),
    "=FLOOR(-2.5,1)": ("-3", "a negative number with a positive significance rounds away from zero"),
    "=MOD(0.3,0.1)": ("0.1", "the remainder 0.09999999999999998 is snapped to 15 digits"),
    "=ACOT(-1)": ("2.356194490192345", "ACOT lies between 0 and pi"),
}


def printed(value):
    """Gnumeric's CSV cell as an error literal or a number that reads back."""
    if value.startswith("#"):
        return value
    x = float(value)
    if math.isinf(x):
        return value  # past the largest double
    if x == 0:
        return "0"
    return str(int(x)) if x == int(x) and abs(x) < 1e16 else repr(x)


def decimal_round(x, digits):
    """ROUND: the shortest digits of x, halves away from zero."""
    return printed(repr(round_half_away(math.trunc(digits), x)))


def fixed_cases():
    """The documented examples and the reported faults, where Gnumeric has the function."""
    exact = [
        ("SUM", [1, 2.5, -4]), ("SUM", ["3", True]), ("SQRT", [" 16 "]), ("ABS", [False]), ("SUMSQ", [1, 2, 3]), ("PRODUCT", [2, 3.5, -4]),
        ("SIN", [134217728]), ("COS", [-134217728]), ("COTH", [200000000]), ("COT", [0]), ("CSC", [0]),
        ("SEC", [0]), ("SECH", [0]), ("ASIN", [1.0000001]), ("ACOSH", [1]), ("ATANH", [1]), ("ACOTH", [1]),
        ("EXP", [710]), ("SIN", [-0.0]), ("SQRT", [-1]), ("LN", [0]), ("LOG10", [1000]),
        ("POWER", [0, 0]), ("POWER", [0, -1]), ("POWER", [-8, 1 / 3]), ("POWER", [-2, 3]), ("LOG", [8, 2]),
        ("LOG", [100]), ("LOG", [5, 1]), ("LOG", [5, 0]), ("ATAN2", [0, 0]), ("RANDBETWEEN", [5, 5]),
        ("RANDBETWEEN", [1.2, 1.8]),
        ("ROUND", [2.675, 2]), ("ROUND", [-2.5, 0]), ("ROUND", [1234.5, -2]), ("ROUND", [5, 500]),
        ("ROUNDUP", [3.14159, 3]), ("ROUNDUP", [-3.14159, 1]), ("ROUNDUP", [0.1 + 0.2, 1]), ("ROUNDUP", [123.4, -1]),
        ("ROUNDUP", [1.5, 17]), ("ROUNDUP", [5, -400]), ("ROUNDDOWN", [-3.99, 0]), ("ROUNDDOWN", [99, -2]),
        ("ROUNDDOWN", [5, -400]), ("TRUNC", [8.9]), ("MROUND", [10, 3]), ("MROUND", [-10, -3]), ("MROUND", [10, -3]),
        ("MROUND", [7.5, 5]), ("MROUND", [0, -3]), ("MROUND", [5, 0]), ("CEILING", [2.5, 1]), ("CEILING", [-2.5, 1]),
        ("CEILING", [-2.5, -1]), ("CEILING", [2.5, -1]), ("CEILING", [5, 0]), ("FLOOR", [2.5, 1]),
        ("FLOOR", [-2.5, 1]), ("FLOOR", [-2.5, -1]), ("FLOOR", [5, 0]), ("FLOOR", [0, 0]), ("INT", [-1.5]),
        ("EVEN", [1.5]), ("EVEN", [3]), ("EVEN", [-1]), ("ODD", [1.5]), ("ODD", [2]), ("ODD", [-2]), ("ODD", [0]),
        ("MOD", [-1, 3]), ("MOD", [1, -3]), ("MOD", [10, 3]), ("MOD", [0.3, 0.1]), ("MOD", [3, 0]),
        ("QUOTIENT", [-7, 2]), ("QUOTIENT", [7, 0]),
    ]
    approx = [
        ("ASIN", [1]), ("ACOT", [0]), ("ACOT", [-1]), ("ATAN2", [-1, 0]), ("SIN", [134217727]), ("PI", []),
    ]
    return [(fn, args, 0) for fn, args in exact] + [(fn, args, LIBRARY) for fn, args in approx]


def decimal_like(rng, places):
    """A short decimal read as the nearest double, so that halves and exact multiples
    are common; numbers with binary noise in their shortest digits are left out,
    because the 15-digit snap reads them otherwise than Gnumeric."""
    text = f"{rng.randrange(-10**6, 10**6)}e-{rng.randrange(0, places + 1)}"
    return float(text)


def random_cases(rng):
    out = []
    for _ in range(150):
        out.append(("ROUND", [decimal_like(rng, 5), rng.randrange(-4, 5)]))
    for fn in ("ROUNDUP", "ROUNDDOWN", "TRUNC"):
        for _ in range(80):
            out.append((fn, [decimal_like(rng, 5), rng.randrange(-4, 5)]))
    # Gnumeric refuses a negative number with a positive significance, which CEILING
    # and FLOOR take; random cases keep both of one sign.
    multiples = [0.05, 0.1, 0.2, 0.25, 0.3, 1, 3, 7.3, 10, 0.01]
    for fn in ("MROUND", "CEILING", "FLOOR"):
        for _ in range(80):
            x = abs(decimal_like(rng, 4))
            m = rng.choice(multiples)
            sign = rng.choice([1, -1])
            out.append((fn, [sign * x, sign * m]))
    for fn in ("INT", "EVEN", "ODD"):
        for _ in range(40):
            out.append((fn, [decimal_like(rng, 3)]))
    # MOD's remainder is number - floor(number / divisor) · divisor in doubles, so it
    # keeps the rounding errors that Gnumeric avoids; random cases take whole numbers
    # and binary fractions, where both are exact.
    for fn in ("MOD", "QUOTIENT"):
        for _ in range(80):
            x = rng.randrange(-10**5, 10**5) / rng.choice([1, 1, 2, 4, 8])
            d = rng.choice([0.5, 0.25, 1, 2, 3, 7, 10, 16]) * rng.choice([1, -1])
            out.append((fn, [x, d]))
    return [(fn, args, 0) for fn, args in out]


def library_cases(rng):
    one = {
        "SIN": (-100, 100), "COS": (-100, 100), "TAN": (-1.5, 1.5), "ASIN": (-1, 1), "ACOS": (-1, 1),
        "ATAN": (-50, 50), "ACOT": (0, 50), "SINH": (-20, 20), "COSH": (-20, 20), "TANH": (-5, 5),
        "ASINH": (-1e3, 1e3), "ACOSH": (1, 1e3), "ATANH": (-0.99, 0.99), "ACOTH": (1.01, 50), "COT": (0.1, 3),
        "CSC": (0.1, 3), "SEC": (-1.4, 1.4), "COTH": (0.1, 10), "CSCH": (0.1, 10), "SECH": (-10, 10),
        "EXP": (-50, 50), "LN": (1e-3, 1e6), "LOG10": (1e-3, 1e6), "SQRT": (0, 1e6), "SQRTPI": (0, 1e3),
        "DEGREES": (-10, 10), "RADIANS": (-720, 720), "ABS": (-10, 10),
    }
    out = []
    for fn, (lo, hi) in one.items():
        for _ in range(8):
            out.append((fn, [rng.uniform(lo, hi)]))
    for _ in range(20):
        out.append(("POWER", [rng.uniform(0.1, 20), rng.uniform(-5, 5)]))
        out.append(("LOG", [rng.uniform(0.1, 1e4), rng.choice([3, 7, 0.5, 16, 2, 10])]))
        out.append(("ATAN2", [rng.uniform(-10, 10), rng.uniform(-10, 10)]))
    return [(fn, args, LIBRARY) for fn, args in out]


def main():
    rng = random.Random(22)
    all_cases = fixed_cases() + random_cases(rng) + library_cases(rng)
    values = recalc([formula(fn, args) for fn, args, _ in all_cases])

    print("# Generated by tools/maths_golden.py from Gnumeric (ssconvert --recalc) and Python's "
          "decimal module (ROUND); do not edit.")
    for (fn, args, tolerance), value in zip(all_cases, values):
        want = printed(value)
        note = None
        text = formula(fn, args)
        if fn == "ROUND" and want != "#NUM!":
            specified = decimal_round(args[0], args[1])
            if specified != want:
                DIFFERENCES.setdefault(text, (specified, "the shortest digits round halves away from zero"))
        if text in DIFFERENCES:
            specified, why = DIFFERENCES[text]
            note = f"Gnumeric: {want}; {why}"
            want = specified
        row = {"fn": fn, "args": [golden_arg(a) for a in args], "want": want, "tolerance": tolerance}
        if note:
            row["note"] = note
        print(golden_line(row))


if __name__ == "__main__":
    main()
