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
