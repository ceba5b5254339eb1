"""Writes the corpus's source workbook, values.xlsx, into the folder given."""
import datetime
import sys

import xlsxwriter

book = xlsxwriter.Workbook(f"{sys.argv[1]}/values.xlsx")
sheet = book.add_worksheet("Values")
date_format = book.add_format({"num_format": "yyyy-mm-dd"})
percent = book.add_format({"num_format": "0%"})
rows = [
    ("text", "number", "percent", "date", "flag"),
    ("alpha", 1.5, 0.25, datetime.date(2024, 2, 29), True),
    ("bravo", -42, 1, datetime.date(1900, 3, 1), False),
    ("caf\u00e9 \u20ac", 1e-7, 0.005, datetime.date(1999, 12, 31), True),
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if r > 0 and c == 2:
            sheet.write_number(r, c, value, percent)
        elif r > 0 and c == 3:
            sheet.write_datetime(r, c, value, date_format)
        else:
            sheet.write(r, c, value)
book.add_worksheet("Second").write("B2", "second sheet")
book.close()

# formulas.xlsx: shared strings enough for an SST split by CONTINUE records, and
# formulas on a second sheet, written as the formula printer writes them.
FORMULAS = [
    "SUM(Data!A1:A5)",
    "Data!A1+Data!A2*2",
    "(Data!A1+Data!A2)*2",
    "-(2^2)",
    "1-(2-3)",
    'IF(Data!A1>0,"pos","neg")',
    "ROUND(AVERAGE(Data!A1:A5),1)",
    "VLOOKUP(3,Data!$A$1:$B$5,2,FALSE)",
    'CONCATENATE(Data!B1,"-",Data!B2)',
    "SUM(Data!A:A)",
    'COUNTIF(Data!A1:A5,">2")',
    "Data!$A$1*50%",
    "MAX(Data!A1:A5)-MIN(Data!A1:A5)",
    "INDEX(Data!A1:A5,2)",
    "SUM(Data!2:3)",
    'Data!A1&" units"',
    "LEN(Data!B3)>3",
    "A1*2",
    "NOT(ISBLANK($A$2))",
]
book = xlsxwriter.Workbook(f"{sys.argv[1]}/formulas.xlsx")
data = book.add_worksheet("Data")
for r in range(300):
    if r < 5:
        data.write_number(r, 0, r + 1)
    data.write_string(r, 1, f"shared string {r:04d} of the data sheet" + (" caf\u00e9 \u20ac" if r % 50 == 7 else ""))
calc = book.add_worksheet("Calc")
for r, formula in enumerate(FORMULAS):
    calc.write_formula(r, 0, "=" + formula)
book.close()

# cells.xlsx: what the OpenDocument conversions must carry over: a formatted row and
# column that run to the sheet's edge, a merged range, an error, dates, a time of day,
# a duration, percentages and a note.
book = xlsxwriter.Workbook(f"{sys.argv[1]}/cells.xlsx")
sheet = book.add_worksheet("Cells")
bold = book.add_format({"bold": True})
sheet.set_row(0, None, bold)
sheet.set_column("F:F", None, bold)
sheet.write_row(0, 0, ["kind", "value"])
sheet.merge_range("A2:B3", "merged", book.add_format({"align": "center"}))
sheet.write_formula("A4", "=1/0", None, "#DIV/0!")
sheet.write_datetime("A5", datetime.date(2024, 3, 1), book.add_format({"num_format": "yyyy-mm-dd"}))
sheet.write_datetime("A6", datetime.datetime(2024, 3, 1, 12, 0, 0), book.add_format({"num_format": "yyyy-mm-dd hh:mm:ss"}))
sheet.write_number("A7", 36.5 / 24, book.add_format({"num_format": "[h]:mm:ss"}))
sheet.write_number("A8", 0.25, book.add_format({"num_format": "0.00%"}))
sheet.write_number("B8", 0.5, book.add_format({"num_format": "0.00%"}))
sheet.write_string("A9", "noted")
sheet.write_comment("A9", "a note that is not cell text")
sheet.write_boolean("A10", True)
sheet.write_string("A11", "  two  spaces")
book.close()
