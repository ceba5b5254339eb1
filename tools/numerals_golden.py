#!/usr/bin/python3
"""Writes expected results of ROMAN, ARABIC, BASE and DECIMAL computed by Gnumeric:
the formulas go into a CSV, `ssconvert --recalc` computes them, and the values come
back as CSV. Needs Debian's gnumeric.

    /usr/bin/python3 tools/numerals_golden.py > libs/functions/tests/golden/numerals.jsonl

Rows of a golden file: {"fn": FUNCTION, "args": [ARGUMENTS...], "want": RESULT}, the
arguments numbers, texts and booleans, the result printed as the test prints
values. Where Gnumeric's value differs from the function as specified, the row
holds the specified value and says Gnumeric's in its "note" (DIFFERENCES);
random cases stay where Gnumeric reads the arguments as the functions do.
"""

import random

from gnumeric import formula, golden_arg, golden_line, recalc

TEXT_RESULT = {"ROMAN", "BASE"}

# Formula -> (the specified result as printed, why Gnumeric differs).
DIFFERENCES = {
    "=ROMAN(499,TRUE)": ('"CDXCIX"', "a TRUE form means form 0, Gnumeric reads it as 1"),
    "=ROMAN(499,FALSE)": ('"ID"', "a FALSE form means form 4, Gnumeric reads it as 0"),
    '=ARABIC("ABC")': ("#VALUE!", "a letter that is not Roman is refused, Gnumeric skips it"),
    '=ARABIC("I I")': ("#VALUE!", "a space inside is refused, Gnumeric skips it"),
    '=ARABIC(" -XIV ")': ("-14", "a leading minus makes the result negative, Gnumeric ignores it"),
    '=ARABIC("-XIV")': ("-14", "a leading minus makes the result negative, Gnumeric ignores it"),
    '=ARABIC("- XIV")': ("#VALUE!", "only the minus is removed, so the space is refused"),
    '=ARABIC("--X")': ("#VALUE!", "only the first character is examined for a minus"),
    '=ARABIC("vxIllcii")': ("106", "a letter before a larger one subtracts, and no other rule applies"),
    "=ARABIC(5)": ("#VALUE!", "the number becomes the text 5, which is no Roman letter"),
    "=BASE(-1,2)": ("#NUM!", "a negative number is refused, Gnumeric writes a two's complement"),
    "=BASE(9007199254740992,2)": ("#NUM!", "the number must be below 2^53"),
    "=BASE(5,10,0)": ('"5"', "a min_length of 0 pads nothing"),
    "=BASE(86,26,1)": ('"38"', "min_length only pads, it never refuses longer digits"),
    "=BASE(4,15,18)": ('"000000000000000004"', "min_length goes up to 255"),
    '=DECIMAL(" 111 ",2)': ("7", "white space at both ends is trimmed"),
    '=DECIMAL("7C2c52b4B9",13)': ("84205621587", "there is no sign, Gnumeric reads ten digits as a two's complement"),
    '=DECIMAL("1fffffffffffff",16)': ("9007199254740991", "values up to 2^53 - 1 are read"),
}


def printed(fn, value):
    """Gnumeric's CSV cell as the test prints a value."""
    if value.startswith("#"):
        return value
    if fn in TEXT_RESULT:
        return '"' + value + '"'
    x = float(value)
    return str(int(x)) if x == int(x) else repr(x)


def roman_cases(rng):
    numbers = [0, 1, 4, 9, 14, 40, 45, 49, 90, 95, 99, 400, 450, 490, 495, 499, 900, 950, 990, 995, 999,
               1999, 3888, 3999] + [rng.randrange(1, 4000) for _ in range(60)]
    out = [("ROMAN", [n, form]) for n in numbers for form in range(5)]
    out += [("ROMAN", [n]) for n in (0, 4000, -1, 3999.9, 1234)]
    out += [("ROMAN", [499, True]), ("ROMAN", [499, False]), ("ROMAN", [45.7, 1.9]), ("ROMAN", [10, 5]),
            ("ROMAN", [10, -1])]
    return out


def other_cases(rng, numerals):
    """numerals: ROMAN's texts, read back by ARABIC in mixed case."""
    out = [("ARABIC", ["".join(c.lower() if rng.random() < 0.3 else c for c in t)]) for t in numerals if t]
    out += [("ARABIC", [t]) for t in ("mcmxcix", "IIII", "IM", "VX", "MMMM", "", "xlix", "ABC", "I I",
                                      " -XIV ", "-XIV", "- XIV", "--X", "IVXLCDM", "vxIllcii")]
    out.append(("ARABIC", [5]))

    # Gnumeric reads min_length as DEC2BIN reads places (at most 10, and wide enough for
    # every digit); random widths stay where both readings agree.
    for _ in range(80):
        radix = rng.randrange(2, 37)
        n = rng.choice([rng.randrange(0, 100), rng.randrange(0, 10**6), rng.randrange(0, 2**53)])
        needed = next(w for w in range(1, 60) if n < radix**w)
        padded = needed <= 10 and rng.random() < 0.5
        out.append(("BASE", [n, radix] + ([rng.randrange(needed, 11)] if padded else [])))
    out += [("BASE", [255, 16]), ("BASE", [7, 2, 8]), ("BASE", [0, 2]), ("BASE", [10, 37]), ("BASE", [-1, 2]),
            ("BASE", [5, 10, 256]), ("BASE", [5, 1]), ("BASE", [2**53, 2]), ("BASE", [2**53 - 1, 36]),
            ("BASE", [12.9, 10.7, 3.5]), ("BASE", [5, 10, 0]), ("BASE", [86, 26, 1]), ("BASE", [4, 15, 18])]

    # Gnumeric reads ten digits as a two's complement and refuses values from about 2^40
    # up; random texts stay below both.
    digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for _ in range(80):
        radix = rng.randrange(2, 37)
        allowed = digits[:radix] + (digits[36:26 + radix] if radix > 10 else "")
        longest = min(9, max(w for w in range(1, 60) if radix**w <= 2**39))
        text = "".join(rng.choice(allowed) for _ in range(rng.randrange(1, longest + 1)))
        out.append(("DECIMAL", [text, radix]))
    out += [("DECIMAL", ["ff", 16]), ("DECIMAL", [" 111 ", 2]), ("DECIMAL", ["12", 2]), ("DECIMAL", ["-1", 10]),
            ("DECIMAL", ["", 10]), ("DECIMAL", ["zz", 36]), ("DECIMAL", ["1", 37]), ("DECIMAL", ["1", 1]),
            ("DECIMAL", ["1 0", 2]), ("DECIMAL", ["7C2c52b4B9", 13]), ("DECIMAL", ["1fffffffffffff", 16]),
            ("DECIMAL", ["20000000000000", 16])]
    return out


def main():
    rng = random.Random(21)
    romans = roman_cases(rng)
    roman_values = recalc([formula(fn, args) for fn, args in romans])
    numerals = [v for (fn, args), v in zip(romans, roman_values) if len(args) == 2 and not v.startswith("#")]
    others = other_cases(rng, numerals)
    all_cases = romans + others
    values = roman_values + recalc([formula(fn, args) for fn, args in others])

    print("# Generated by tools/numerals_golden.py from Gnumeric (ssconvert --recalc); do not edit.")
    for (fn, args), value in zip(all_cases, values):
        row = {"fn": fn, "args": [golden_arg(a) for a in args], "want": printed(fn, value)}
        text = formula(fn, args)
        if text in DIFFERENCES:
            specified, why = DIFFERENCES[text]
            row.update(want=specified, note=f"Gnumeric: {row['want']}; {why}")
        print(golden_line(row))


if __name__ == "__main__":
    main()
