#!/usr/bin/python3
"""Writes the openpyxl and xlsxwriter workbooks of the round-trip test into a folder.

The build runs it (python3-openpyxl and python3-xlsxwriter), so these books are never
committed; convert_books.sh runs it by hand and commits the LibreOffice and Gnumeric
copies. Each book gathers what an open and a save must keep: settings, formatting and
formulas that the model may hold in its own terms.

    /usr/bin/python3 make_books.py OUT_DIR"""

import os
import sys

import openpyxl
import xlsxwriter
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule, ColorScaleRule
from openpyxl.styles import Font, PatternFill
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.table import Table


def openpyxl_formulas(path):
    """Formulas from a writer without dynamic arrays, a named range used in a row, a
    filter, a table without a style and a sheet without page setup."""
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Sheet"
    for row, value in enumerate([10, 20, 30], start=1):
        sheet.cell(row=row, column=1, value=value)
        sheet.cell(row=row, column=2, value=row)
    sheet["C2"] = "=A1:A3*2"
    sheet["D2"] = "=Price*2"
    sheet["E2"] = "=SUM(A1:A3)"
    book.defined_names.append(DefinedName("Price", attr_text="Sheet!$A$1:$A$3"))
    sheet.auto_filter.ref = "A1:B3"
    other = book.create_sheet("Table")
    other.append(["Name", "Count"])
    other.append(["a", 1])
    other.append(["b", 2])
    other.add_table(Table(displayName="Plain", ref="A1:B3"))
    book.save(path)


def openpyxl_features(path):
    """Conditional formats, validations, comments, merges, frozen panes, names, print
    settings and links."""
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Data"
    for row in range(1, 8):
        sheet.cell(row=row, column=1, value=row * 3)
        sheet.cell(row=row, column=2, value=f"item {row}")
    sheet["A1"].font = Font(bold=True, color="FF0000")
    sheet["B2"].fill = PatternFill("solid", fgColor="FFFF00")
    sheet.conditional_formatting.add("A1:A7", CellIsRule(operator="greaterThan", formula=["10"],
                                                         font=Font(italic=True)))
    sheet.conditional_formatting.add("A1:A7", ColorScaleRule(start_type="min", start_color="FFFFFF",
                                                             end_type="max", end_color="00FF00"))
    check = DataValidation(type="whole", operator="between", formula1="1", formula2="100",
                           showErrorMessage=True, error="1 to 100")
    check.add("C1:C7")
    sheet.add_data_validation(check)
    sheet["B3"].comment = Comment("A note", "Ann")
    sheet.merge_cells("D1:E2")
    sheet.freeze_panes = "A2"
    sheet["B5"].hyperlink = "https://example.com/"
    sheet.print_title_rows = "1:1"
    sheet.page_setup.orientation = "landscape"
    sheet.page_setup.paperSize = sheet.PAPERSIZE_A4
    sheet.column_dimensions["B"].width = 18
    sheet.row_dimensions[4].height = 30
    book.defined_names.append(DefinedName("Items", attr_text="Data!$B$1:$B$7"))
    book.save(path)


def xlsxwriter_looks(path):
    """Rich text, shapes with their own outlines, a picture-free drawing and charts with
    settings of their own."""
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet("Looks")
    bold = book.add_format({"bold": True})
    italic = book.add_format({"italic": True})
    red = book.add_format({"font_color": "#FF0000", "font_size": 14, "font_name": "Arial"})
    sheet.write_rich_string("A1", bold, "bold ", italic, "italic ", red, "red")
    sheet.write_rich_string("A2", "plain then ", bold, "bold")
    for row, (month, value) in enumerate([("Jan", 30), ("Feb", 50), ("Mar", 20)], start=3):
        sheet.write(row, 0, month)
        sheet.write(row, 1, value)
    sheet.insert_textbox("D2", "hairline", {"line": {"color": "#0000FF", "width": 0}})
    sheet.insert_textbox("D8", "dashed", {"line": {"color": "#00AA00", "width": 2.83, "dash_type": "dash"}})
    pie = book.add_chart({"type": "doughnut"})
    pie.add_series({"categories": "=Looks!$A$4:$A$6", "values": "=Looks!$B$4:$B$6",
                    "points": [{"fill": {"color": "#FF0000"}}, {"fill": {"color": "#00FF00"}},
                               {"fill": {"color": "#0000FF"}}]})
    pie.set_rotation(90)
    pie.set_hole_size(70)
    sheet.insert_chart("H2", pie)
    column = book.add_chart({"type": "column"})
    column.add_series({"categories": "=Looks!$A$4:$A$6", "values": "=Looks!$B$4:$B$6", "gap": 10,
                       "overlap": 50})
    column.set_y_axis({"min": 0, "max": 100, "major_unit": 25, "num_format": "0.0"})
    column.set_x_axis({"reverse": True})
    sheet.insert_chart("H18", column)
    book.close()


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    openpyxl_formulas(os.path.join(out, "openpyxl_formulas.xlsx"))
    openpyxl_features(os.path.join(out, "openpyxl_features.xlsx"))
    xlsxwriter_looks(os.path.join(out, "xlsxwriter_looks.xlsx"))


if __name__ == "__main__":
    main()
