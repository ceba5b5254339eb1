"""Writes the corpus's source workbooks into the folder given."""
import datetime
import sys
import zipfile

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

# import.xlsx: what the Excel 97-2003 conversions must carry: number formats, dates, a
# merge, column widths and a row height, a formula to be written as a shared formula, an
# array formula, a reference to another workbook, a defined name, print names, hidden
# and very hidden sheets and a chart sheet.
book = xlsxwriter.Workbook(f"{sys.argv[1]}/import.xlsx")
sheet = book.add_worksheet("Values")
fmt = lambda code: book.add_format({"num_format": code})
sheet.write_row(0, 0, ["text", "amount", "share", "day", "flag", "plus one", "times ten"])
sheet.write_string(1, 0, "alpha")
sheet.write_number(1, 1, 1234.5, fmt("#,##0.00"))
sheet.write_number(1, 2, 0.125, fmt("0.0%"))
sheet.write_datetime(1, 3, datetime.date(2024, 2, 29), fmt("yyyy-mm-dd"))
sheet.write_boolean(1, 4, True)
sheet.write_string(2, 0, "bravo")
sheet.write_number(2, 1, -3, fmt("0.00"))
sheet.write_number(2, 2, 0.5, fmt("0%"))
sheet.write_datetime(2, 3, datetime.datetime(2024, 3, 1, 12, 30), fmt("yyyy-mm-dd hh:mm"))
sheet.write_boolean(2, 4, False)
sheet.write_row(3, 0, ["charlie", 7, 0.25])
sheet.write_datetime(3, 3, datetime.date(1999, 12, 31), fmt("yyyy-mm-dd"))
for r in range(1, 4):
    sheet.write_formula(r, 5, f"=B{r + 1}+1")
sheet.write_array_formula("G2:G4", "{=B2:B4*10}")
sheet.merge_range("A7:C8", "merged", book.add_format({"align": "center"}))
sheet.set_column("B:B", 8.43)
sheet.set_column("D:D", 20)
sheet.set_row(2, 30)
sheet.write_formula("H2", "=[other.xlsx]Sheet1!A1", None, 42)
book.define_name("Rate", "=Values!$C$2")
sheet.print_area("A1:G8")
sheet.repeat_rows(0)
book.add_worksheet("Hidden").write("A1", "hidden sheet")
book.worksheets()[-1].hide()
book.add_worksheet("Deep").write("A1", "very hidden sheet")
book.worksheets()[-1].hide()
chart = book.add_chart({"type": "column"})
chart.add_series({"values": "=Values!$B$2:$B$4"})
book.add_chartsheet("Chart").set_chart(chart)
book.close()
# xlsxwriter has no very hidden state: it is set in the written package.
with zipfile.ZipFile(f"{sys.argv[1]}/import.xlsx") as z:
    parts = {name: z.read(name) for name in z.namelist()}
parts["xl/workbook.xml"] = parts["xl/workbook.xml"].replace(
    b'name="Deep" sheetId="3" state="hidden"', b'name="Deep" sheetId="3" state="veryHidden"')
with zipfile.ZipFile(f"{sys.argv[1]}/import.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in parts.items():
        z.writestr(name, data)

# dates1904.xlsx: dates in the 1904 date system.
book = xlsxwriter.Workbook(f"{sys.argv[1]}/dates1904.xlsx", {"date_1904": True})
sheet = book.add_worksheet("Dates")
sheet.write_datetime(0, 0, datetime.date(2024, 2, 29), book.add_format({"num_format": "yyyy-mm-dd"}))
sheet.write_datetime(1, 0, datetime.date(1904, 1, 2), book.add_format({"num_format": "yyyy-mm-dd"}))
book.close()

# errors.xlsx: formulas whose results are errors, for LibreOffice to compute and save
# as .xls: one per error code it writes, a run it writes as a shared formula, and
# formulas it cannot write in BIFF8, which it writes as =#N/A beside their results.
book = xlsxwriter.Workbook(f"{sys.argv[1]}/errors.xlsx")
sheet = book.add_worksheet("Errors")
for r, formula in enumerate(["=1/0", '="a"+1', "=10^400", "=NA()", "=#NULL!", "=#DIV/0!", "=#REF!",
                             "=FOO(1)", "=#N/A"]):
    sheet.write_formula(r, 0, formula)
    sheet.write_string(r, 1, formula)
for r in range(10, 13):
    sheet.write_formula(r, 0, f"=1/B{r + 1}")
book.close()
