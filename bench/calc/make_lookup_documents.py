#!/usr/bin/python3
"""Writes the large-lookup benchmark documents into OUTDIR, each as a native
document (for formula_eval) and as .xlsx (python3-xlsxwriter, for Gnumeric's
ssconvert --recalc), and prints each one's expected total.

  vlookup: 100,000 text keys in A with numbers in B, and in D 100,000 exact
           VLOOKUPs of the keys in C (the same keys shuffled); F1 sums D.
  countif: the same table; D counts each key of C among A with COUNTIF.
  sumifs:  50,000 keys twice each in A, numbers in B, a month 1-12 in E; D sums
           B where A is the key in C and E the month in G (two equalities).

usage: make_lookup_documents.py OUTDIR
  then: /usr/bin/time -v build/tools/formula_eval/formula_eval OUTDIR/vlookup.json F1
        ssconvert --recalc OUTDIR/vlookup.xlsx OUTDIR/vlookup.csv"""

import json
import os
import random
import sys

import xlsxwriter

ROWS = 100_000
BAND = 64  # rows per band of the native cell store


def empty_sheet(name, cells):
    """A sheet record with every field the native reader asks for."""
    return {
        "name": name, "cells": cells, "cols": {}, "rows": {}, "default_col_width": 64.0,
        "default_row_height": 20.0, "merges": [], "freeze": None, "tab_color": None, "visibility": "Visible",
        "show_gridlines": True, "show_headings": True, "show_formulas": False, "show_zeros": True,
        "right_to_left": False, "zoom": 100, "cond_formats": [], "validations": [], "tables": [],
        "autofilter": None, "comments": {}, "hyperlinks": {}, "charts": [], "images": [], "shapes": [],
        "sparklines": [], "slicers": [], "pivots": [], "protection": None,
        "print": {"orientation": "Portrait", "paper": "Letter", "margins": [0.7, 0.7, 0.75, 0.75, 0.3, 0.3],
                  "print_area": None, "title_rows": None, "title_cols": None, "scale": 100, "fit_to": None,
                  "gridlines": False, "headings": False, "center_h": False, "center_v": False, "header": "",
                  "footer": "", "row_breaks": [], "col_breaks": [], "different_first": False,
                  "different_odd_even": False, "first_header": "", "first_footer": "", "even_header": "",
                  "even_footer": "", "hf_scale_with_doc": True, "hf_align_with_margins": True},
        "view_active": {"row": 0, "col": 0}, "view_top_left": {"row": 0, "col": 0}, "view": "normal",
    }


def workbook(sheet):
    auto = {"style": "None", "color": "Auto"}
    style = {
        "font": {"name": "Calibri", "size": 11.0, "bold": False, "italic": False, "underline": "None",
                 "strike": False, "color": "Auto", "vert": "Baseline"},
        "fill": {"pattern": "None", "fg": "Auto", "bg": "Auto"},
        "borders": {side: auto for side in ("left", "right", "top", "bottom", "diag_down", "diag_up")},
        "align": {"h": "General", "v": "Bottom", "wrap": False, "shrink": False, "indent": 0, "rotation": 0},
        "num_fmt": "General", "protection": {"locked": True, "hidden": False},
    }
    return {
        "sheets": [sheet], "names": [], "styles": {"styles": [style]},
        "theme": {"name": "Office", "colors": [16777215, 0, 15263976, 927809, 1400962, 15298866, 1665828,
                                               1023701, 10496915, 5154606, 4618374, 9855101],
                  "major_font": "Calibri", "minor_font": "Calibri"},
        "date_system": "D1900",
        "calc": {"mode": "Automatic", "iterative": False, "max_iterations": 100, "max_change": 0.001,
                 "precision_as_displayed": False},
        "active_sheet": 0,
        "props": {k: "" for k in ("title", "subject", "author", "company", "keywords", "description")},
        "protected_structure": False, "custom_lists": [], "cell_styles": [], "vba_project": None,
    }


def native_cell(value):
    """A constant (number or text) or, for a text starting with "=", a formula."""
    if isinstance(value, str) and value.startswith("="):
        return {"value": {"t": "Empty"}, "formula": {"text": value[1:], "array": None}, "style": 0}
    kind = "Text" if isinstance(value, str) else "Number"
    return {"value": {"t": kind, "v": value}, "formula": None, "style": 0}


def write(outdir, name, rows):
    """rows: {row: {col: value}}, rows from 0."""
    bands = {}
    count = 0
    for r, cols in rows.items():
        band = bands.setdefault(str(r // BAND), {"rows": {}})
        band["rows"][str(r)] = {str(c): native_cell(v) for c, v in cols.items()}
        count += len(cols)
    with open(os.path.join(outdir, name + ".json"), "w") as out:
        json.dump(workbook(empty_sheet("Sheet1", {"bands": bands, "len": count})), out)

    book = xlsxwriter.Workbook(os.path.join(outdir, name + ".xlsx"), {"constant_memory": True})
    sheet = book.add_worksheet("Sheet1")
    for r in sorted(rows):
        for c, v in sorted(rows[r].items()):
            if isinstance(v, str) and v.startswith("="):
                sheet.write_formula(r, c, v)
            elif isinstance(v, str):
                sheet.write_string(r, c, v)
            else:
                sheet.write_number(r, c, v)
    book.close()


def key(k):
    return f"Id-{k:06d}"


def lookup_table(rng):
    keys = list(range(ROWS))
    rng.shuffle(keys)
    values = [rng.randrange(1000) for _ in range(ROWS)]
    wanted = list(range(ROWS))
    rng.shuffle(wanted)
    return keys, values, wanted


def vlookup(outdir, rng):
    keys, values, wanted = lookup_table(rng)
    value_of = {k: v for k, v in zip(keys, values)}
    last = ROWS
    rows = {}
    for r in range(ROWS):
        # Keys are looked up in another case than they are stored.
        rows[r] = {0: key(keys[r]), 1: values[r], 2: key(wanted[r]).upper(),
                   3: f"=VLOOKUP(C{r + 1},$A$1:$B${last},2,FALSE)"}
    rows[0][5] = f"=SUM(D1:D{last})"
    write(outdir, "vlookup", rows)
    return sum(value_of[k] for k in wanted)


def countif(outdir, rng):
    keys, values, wanted = lookup_table(rng)
    rows = {}
    for r in range(ROWS):
        rows[r] = {0: key(keys[r]), 1: values[r], 2: key(wanted[r]), 3: f"=COUNTIF($A$1:$A${ROWS},C{r + 1})"}
    rows[0][5] = f"=SUM(D1:D{ROWS})"
    write(outdir, "countif", rows)
    return ROWS


def sumifs(outdir, rng):
    keys = [k % (ROWS // 2) for k in range(ROWS)]
    rng.shuffle(keys)
    values = [rng.randrange(1000) for _ in range(ROWS)]
    months = [rng.randrange(1, 13) for _ in range(ROWS)]
    wanted = [(rng.randrange(ROWS // 2), rng.randrange(1, 13)) for _ in range(ROWS)]
    sums = {}
    for k, v, m in zip(keys, values, months):
        sums[(k, m)] = sums.get((k, m), 0) + v
    rows = {}
    for r in range(ROWS):
        k, m = wanted[r]
        rows[r] = {0: key(keys[r]), 1: values[r], 2: key(k), 4: months[r], 6: m,
                   3: f"=SUMIFS($B$1:$B${ROWS},$A$1:$A${ROWS},C{r + 1},$E$1:$E${ROWS},G{r + 1})"}
    rows[0][5] = f"=SUM(D1:D{ROWS})"
    write(outdir, "sumifs", rows)
    return sum(sums.get(w, 0) for w in wanted)


def main():
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return
    # An option taken for a folder once filled the checkout with generated data.
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for make in (vlookup, countif, sumifs):
        total = make(outdir, random.Random(109))
        print(f"{make.__name__}: F1 = {total}")


if __name__ == "__main__":
    main()
