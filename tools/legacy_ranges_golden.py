#!/usr/bin/python3
"""Writes the workbooks and the golden table of the legacy-formula check
(libs/xlsx/tests/legacy_ranges/): formulas written by xlsxwriter without the
dynamic-array mark, as every program before dynamic arrays wrote them, and their
values as LibreOffice recalculates the same file.

Run by hand from the repository's top folder; needs python3-xlsxwriter,
python3-openpyxl and LibreOffice (libreoffice-calc-nogui), never run by CI:

    /usr/bin/python3 tools/legacy_ranges_golden.py

ranges.xlsx puts a three-cell range in each parameter position of every function
of the registry (read from the specs' syntax texts), the other arguments small
numbers; each formula stands in the middle row of its range, so an argument read
as one value meets a different cell than the range's first, and beside it in
column D stands the same formula with that cell in place of the range, whose
value is the row's "met_value" (or "met_error"). issue.xlsx holds a
small table with formulas handing ranges to functions that take them; LibreOffice
also saves it as issue.xls, for the .xls reader. long.xlsx holds a formula of
4,408 characters and one of 408 in row 2 over 10, 20 and 30 in A1:A3. golden.jsonl holds one line a
formula: the book, the cell, the formula and LibreOffice's value ("error" for an
error), with a "note" where this program gives something else on purpose."""

import datetime
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

import openpyxl
import openpyxl.utils.datetime
import xlsxwriter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gnumeric  # noqa: E402
import soffice_basic  # noqa: E402

OUT = os.path.join("libs", "xlsx", "tests", "legacy_ranges")

# Arguments that are not the range: a number fitting most parameters, a few by name.
ARG_BY_NAME = [
    (r"text|string|find|replace|delimiter|instance|char|format|unit|suffix|prefix|regex|pattern", '"ab"'),
    (r"probability|alpha|confidence|p$|^p_|percent|quart|fraction|rate|yield|discount", "0.5"),
    (r"criteria", '">2"'),
    (r"logical|test|cumulative|lookup|sorted|match_mode|range_lookup", "TRUE"),
]

# Where this program gives another value than LibreOffice on purpose, by function
# and the position of the range.
ADD_IN = ("LibreOffice's add-in functions refuse an area given for one value (#VALUE!); "
          "read without dynamic arrays it meets the formula's row, as Excel reads it")
SIZES = "arrays of different sizes give Excel's error here, #VALUE! in LibreOffice"
NOTES = {
    **{(fn, pos): ADD_IN for fn, pos in (
        ("AMORDEGRC", 6), ("AMORLINC", 6), ("DEC2BIN", 1), ("DEC2HEX", 1), ("DEC2OCT", 1), ("DELTA", 1),
        ("ERF", 1), ("GESTEP", 1), ("HEX2BIN", 1), ("HEX2OCT", 1), ("NETWORKDAYS.INTL", 2), ("OCT2BIN", 1),
        ("OCT2HEX", 1), ("WORKDAY.INTL", 2), ("YEARFRAC", 2))},
    **{(fn, pos): SIZES for fn, pos in (
        ("COVARIANCE.S", 0), ("COVARIANCE.S", 1), ("STEYX", 0), ("STEYX", 1), ("FORECAST.ETS.CONFINT", 1),
        ("GROWTH", 1), ("LINEST", 1), ("LOGEST", 1), ("TREND", 1), ("XNPV", 1), ("XNPV", 2))},
    ("RANDBETWEEN", 0): "a random number",
    ("RANDBETWEEN", 1): "a random number",
    ("IRR", 0): "cash flows without a change of sign: #NUM! as Excel gives, #N/A in LibreOffice",
    ("FORECAST.ETS", 0): "LibreOffice forecasts each date of an area; the target date is one value here",
    ("FORECAST.ETS.CONFINT", 0): "LibreOffice forecasts each date of an area; the target date is one value here",
    ("FORECAST.ETS.STAT", 2): "LibreOffice takes an area as the seasonality; it is one value here",
    ("N", 0): "N takes its argument whole (an area gives its first value); LibreOffice meets the formula's row",
    ("TYPE", 0): "TYPE of an area is 64, as Excel gives; LibreOffice meets the formula's row",
}

ISSUE_NOTES = {
    "=SUM(IFNA(B2:B4,0))": "IFNA's value meets the formula's row, as IFERROR's does here and in LibreOffice, "
                           "and as LibreOffice's own .xls tokens of it say; LibreOffice's IFNA takes it whole",
}

ISSUE_DATA = [["K", "V", None, "K"], ["a", 2, None, "a"], ["b", 3], ["a", 4]]
# The legacy formulas of a comparison with LibreOffice: functions and forms that take
# a range where one value might be read, over the table in A1:B4 and D1:D2, in F1 down.
ISSUE_FORMULAS = [
    '=DSUM(A1:B4,"V",D1:D2)', '=TTEST(B2:B4,B2:B4,2,2)', '=SUM(IF(TRUE,{2,3}))', '=STDEVA(B2:B4)',
    '=DCOUNT(A1:B4,"V",D1:D2)', '=DAVERAGE(A1:B4,"V",D1:D2)',
    '=DGET(A1:B3,"V",D1:D2)', '=DMAX(A1:B4,"V",D1:D2)', '=DMIN(A1:B4,"V",D1:D2)',
    '=DPRODUCT(A1:B4,"V",D1:D2)', '=DCOUNTA(A1:B4,"V",D1:D2)', '=DSTDEV(A1:B4,"V",D1:D2)',
    '=DVAR(A1:B4,"V",D1:D2)', '=T.TEST(B2:B4,B2:B4,2,2)',
    '=CHITEST(B2:B4,B2:B4)', '=FTEST(B2:B4,B2:B4)', '=ZTEST(B2:B4,3)',
    '=VARA(B2:B4)', '=STDEVPA(B2:B4)', '=VARPA(B2:B4)', '=TRIMMEAN(B2:B4,0.1)',
    '=PERCENTRANK(B2:B4,3)', '=PROB(B2:B4,{0.2;0.3;0.5},3)', '=GCD(B2:B4)', '=LCM(B2:B4)',
    '=MULTINOMIAL(B2:B4)', '=IMSUM(B2:B4)', '=SERIESSUM(2,1,1,B2:B4)', '=FVSCHEDULE(1,B2:B4)',
    '=NETWORKDAYS(45000,45020,B2:B4)', '=WORKDAY(45000,10,B2:B4)', '=SUM(IF(TRUE,B2:B4))',
    '=AVERAGE(CHOOSE(1,B2:B4))', '=SUM(CHOOSE(2,A1,B2:B4))',
    '=AVERAGE(IF(TRUE,B2:B4,0))', '=B2:B4*2', '=SUM(B2:B4*2)', '=ABS(B2:B4)',
    # The evaluator's own forms, below the table: an area met here is #VALUE!.
    '=SUM(IFERROR(B2:B4,0))', '=SUM(IFNA(B2:B4,0))', '=SUM(SWITCH(1,1,B2:B4))', '=SUM(SWITCH(2,1,0,B2:B4))',
    '=SUM(IFS(TRUE,B2:B4))', '=SUM(INDEX(B2:B4,0,1))', '=SUM(OFFSET(B2,0,0,3,1))', '=ROWS(B2:B4)',
    '=SUBTOTAL(9,B2:B4)', '=AGGREGATE(9,0,B2:B4)', '=SUM(IF(B2:B4>2,1,0))', '=CHOOSE(1,B2:B4)',
    '=SUM(CHOOSE(B2:B4,1,2,3,4))', '=TEXT(B2:B4,"0")', '=INDIRECT("B2:B4")', '=COLUMNS(B2:B4)',
]


def registry_syntaxes():
    """Every spec's name and syntax text, from the function library's sources."""
    found = {}
    pattern = re.compile(r'\{"([A-Z][A-Z0-9.]*)",\s*[A-Za-z_0-9]+,\s*((?:"[^"]*"\s*)+),')
    for path in sorted(glob.glob("libs/functions/src/**/*.cpp", recursive=True)):
        with open(path, encoding="utf-8") as f:
            for name, literals in pattern.findall(f.read()):
                syntax = "".join(re.findall(r'"([^"]*)"', literals))
                if syntax.startswith(name + "(") and name not in found:
                    found[name] = syntax
    return found


def parameters(syntax):
    """The parameter names and how many are required."""
    inner = syntax[syntax.index("(") + 1:syntax.rindex(")")]
    names = [p.strip() for p in inner.split(",") if p.strip() and p.strip() != "..."]
    # DCOUNT(database, [field], criteria): an optional one before a required one is given too.
    required = max((i + 1 for i, p in enumerate(names) if not p.startswith("[")), default=0)
    return [p.strip("[]") for p in names], required


def other_arg(name):
    for pattern, text in ARG_BY_NAME:
        if re.search(pattern, name, re.IGNORECASE):
            return text
    return "2"


def range_cases():
    """(function, position, formula text with {R} for the range) for every parameter."""
    cases = []
    for fn, syntax in sorted(registry_syntaxes().items()):
        names, required = parameters(syntax)
        for pos in range(len(names)):
            count = max(required, pos + 1)
            args = ["{R}" if i == pos else other_arg(names[i]) for i in range(count)]
            cases.append((fn, pos, f"={fn}({','.join(args)})"))
    return cases


def write_ranges(path, cases):
    book = xlsxwriter.Workbook(path, {"use_future_functions": True})
    sheet = book.add_worksheet("Ranges")
    rows = []
    for k, (fn, pos, text) in enumerate(cases):
        row = 3 * k + 2  # 1-based: the middle of rows row-1 .. row+1
        for r, v in ((row - 1, 2), (row, 3), (row + 1, 4)):
            sheet.write_number(r - 1, 0, v)
        formula = text.replace("{R}", f"A{row - 1}:A{row + 1}")
        sheet.write_formula(row - 1, 2, formula)
        # Beside it, the cell the range meets in place of the range.
        sheet.write_formula(row - 1, 3, text.replace("{R}", f"A{row}"))
        rows.append({"book": "ranges.xlsx", "cell": f"C{row}", "formula": formula, "fn": fn, "arg": pos})
    book.close()
    return rows


def write_issue(path):
    book = xlsxwriter.Workbook(path, {"use_future_functions": True})
    sheet = book.add_worksheet("Issue")
    for r, line in enumerate(ISSUE_DATA):
        for c, v in enumerate(line):
            if v is not None:
                sheet.write(r, c, v)
    rows = []
    for k, formula in enumerate(ISSUE_FORMULAS):
        sheet.write_formula(k, 5, formula)
        rows.append({"book": "issue.xlsx", "cell": f"F{1 + k}", "formula": formula})
    book.close()
    return rows


def write_long(path):
    """Formulas longer and deeper than most: A1:A3*2 and a long run after it."""
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet("Long")
    for r, v in enumerate((10, 20, 30)):
        sheet.write_number(r, 0, v)
    for col, count in ((1, 1100), (2, 100)):
        sheet.write_formula(1, col, "=A1:A3*2" + "+0*1" * count)
    book.close()


# Opens each book, recalculates it and saves LibreOffice's values as .xlsx beside it.
MACRO = soffice_basic.peer_sub("Recalc", r'''
  Dim a(0) As New com.sun.star.beans.PropertyValue
  a(0).Name = "Hidden" : a(0).Value = True
  Dim s(0) As New com.sun.star.beans.PropertyValue
  s(0).Name = "FilterName" : s(0).Value = "Calc Office Open XML"
  Dim books() As String
  books = Split(Environ("BOOKS"), "|")
  For i = 0 To UBound(books)
    doc = StarDesktop.loadComponentFromURL(ConvertToURL(books(i)), "_blank", 0, a)
    doc.calculateAll()
    doc.storeToURL(ConvertToURL(books(i) & ".lo.xlsx"), s())
    doc.close(True)
    Print #out, "done " & books(i)
  Next i
''')


def recalculated(paths):
    with tempfile.TemporaryDirectory() as tmp:
        soffice_basic.run_sub(tmp, MACRO, "Recalc", {"BOOKS": "|".join(paths), "PEER_OUT": os.path.join(tmp, "out")})
        with open(os.path.join(tmp, "out")) as f:
            log = f.read()
        if "error" in log:
            sys.exit("LibreOffice: " + log)


def as_xls(path):
    """LibreOffice's .xls of the book, written beside it."""
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        subprocess.run(["soffice", "--headless", f"-env:UserInstallation={profile}", "--convert-to", "xls",
                        "--outdir", os.path.dirname(path), path], check=True, capture_output=True, timeout=300)


def lo_value(cell):
    v = cell.value
    if isinstance(v, str) and v.startswith("#") and cell.data_type == "e":
        return {"error": v}
    if isinstance(v, bool) or v is None or isinstance(v, str):
        return {"value": v}
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
        return {"value": float(openpyxl.utils.datetime.to_excel(v))}  # a date format LibreOffice gave the cell
    return {"value": float(v)}


def main():
    os.makedirs(OUT, exist_ok=True)
    ranges = os.path.abspath(os.path.join(OUT, "ranges.xlsx"))
    issue = os.path.abspath(os.path.join(OUT, "issue.xlsx"))
    long = os.path.abspath(os.path.join(OUT, "long.xlsx"))
    # LibreOffice's calculation of long.xlsx does not finish; its value is the test's own.
    write_long(long)
    rows = write_ranges(ranges, range_cases()) + write_issue(issue)
    recalculated([ranges, issue])
    as_xls(issue)
    books = {}
    for name, path in (("ranges.xlsx", ranges), ("issue.xlsx", issue)):
        books[name] = openpyxl.load_workbook(path + ".lo.xlsx", data_only=True).active
        os.remove(path + ".lo.xlsx")
    with open(os.path.join(OUT, "golden.jsonl"), "w", encoding="utf-8") as f:
        f.write("# Written by tools/legacy_ranges_golden.py: LibreOffice's values of the formulas of\n"
                "# ranges.xlsx and issue.xlsx, recalculated from the files xlsxwriter wrote.\n")
        for row in rows:
            sheet = books[row["book"]]
            row.update(lo_value(sheet[row["cell"]]))
            if "fn" in row:
                met = lo_value(sheet["D" + row["cell"][1:]])
                row.update({"met_" + k: v for k, v in met.items()})
            if (row.get("fn"), row.get("arg")) in NOTES:
                row["note"] = NOTES[(row["fn"], row["arg"])]
            elif row["formula"] in ISSUE_NOTES:
                row["note"] = ISSUE_NOTES[row["formula"]]
            elif row.get("error") == "#NAME?" and row.get("met_error") == "#NAME?":
                row["note"] = f"LibreOffice has no {row['fn']}"
            f.write(gnumeric.golden_line(row) + "\n")
    print(f"{len(rows)} formulas")


if __name__ == "__main__":
    main()
