#!/usr/bin/python3
"""Writes the benchmark workbooks into OUTDIR (made when the benchmarks run, never
committed): values_1m.xlsx (100,000 rows x 10 columns, nine numbers and one inline
text), formulas_400k.xlsx (100,000 rows of four formulas, one a running chain) and
values_1m_sheet1.xml, the inflated sheet part of the first. Existing files are kept.

xlsxwriter writes numbers with 16 significant digits, so a check of values read back
compares with the file's own text, not with the doubles made here."""

import os
import random
import sys
import zipfile

import xlsxwriter

ROWS = 100_000


def values(path):
    rng = random.Random(47)
    # constant_memory writes text cells as inline strings, row by row.
    book = xlsxwriter.Workbook(path, {"constant_memory": True})
    sheet = book.add_worksheet()
    for r in range(ROWS):
        sheet.write_number(r, 0, r + 1)
        sheet.write_number(r, 1, rng.randrange(1_000_000))
        sheet.write_number(r, 2, rng.randrange(100_000))
        for c in range(3, 9):
            sheet.write_number(r, c, rng.uniform(-1e6, 1e6))
        sheet.write_string(r, 9, f"item {r} of the list")
    book.close()


def formulas(path, rows=ROWS):
    book = xlsxwriter.Workbook(path, {"constant_memory": True})
    sheet = book.add_worksheet()
    for r in range(rows):
        n = r + 1
        sheet.write_number(r, 0, r % 97)
        sheet.write_formula(r, 1, f"=A{n}*2")
        sheet.write_formula(r, 2, f"=B{n}+A{n}")
        sheet.write_formula(r, 3, f"=SUM(A{n}:C{n})")
        sheet.write_formula(r, 4, f"=E{n - 1}+A{n}" if r > 0 else f"=A{n}")
    book.close()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    if out in ("-h", "--help"):
        print(__doc__ + "\n\nusage: make_workbooks.py [OUTDIR]")
        return
    # An option taken for a folder once filled the checkout with generated data.
    if out.startswith("-") or len(sys.argv) > 2:
        sys.exit("usage: make_workbooks.py [OUTDIR]")
    os.makedirs(out, exist_ok=True)
    book = os.path.join(out, "values_1m.xlsx")
    if not os.path.exists(book):
        values(book)
    part = os.path.join(out, "values_1m_sheet1.xml")
    if not os.path.exists(part):
        with zipfile.ZipFile(book) as archive, open(part, "wb") as f:
            f.write(archive.read("xl/worksheets/sheet1.xml"))
    chain = os.path.join(out, "formulas_400k.xlsx")
    if not os.path.exists(chain):
        formulas(chain)


if __name__ == "__main__":
    main()
