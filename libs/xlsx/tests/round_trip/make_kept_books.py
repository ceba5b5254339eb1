#!/usr/bin/python3
"""Writes the round-trip test's books of what a save must keep though the model holds
little or none of it, and their LibreOffice copies, beside this script. Run by hand
(CI only reads what is committed; LibreOffice must be installed):

    /usr/bin/python3 make_kept_books.py

openpyxl_kept.xlsx: a 3-D reference over sheets named like cells, a print area of two
ranges, row heights the file does not mark custom, a scenario and a data table.
xlsxwriter_kept_parts.xlsx: a linked picture, a header picture, a red footer, an icon
set with a "greater than" threshold, a colour scale with one, a solid data bar with
automatic ends, a sparkline group with its settings, a note of several runs, a link in
the book with its own text and a chart with no border and a bold 16-point title.
libreoffice_kept.xlsx is openpyxl_kept.xlsx as LibreOffice saves it. Where neither
module writes an item, the script puts it into the part as Excel writes it."""

import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
import zlib
import struct

import openpyxl
import xlsxwriter
from openpyxl.styles import Font
from openpyxl.worksheet.scenario import InputCells, Scenario, ScenarioList

HERE = os.path.dirname(os.path.abspath(__file__))


def patch(path, part, old, new):
    """Replaces one text in one part of the package, which must hold it."""
    with zipfile.ZipFile(path) as source:
        items = [(info, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in items:
            if info.filename == part:
                text = data.decode("utf-8")
                assert old in text, (part, old)
                data = text.replace(old, new, 1).encode("utf-8")
            target.writestr(info, data)


def sheet_part(path, title):
    """The part name of the sheet with the title, from the workbook's order."""
    book = openpyxl.load_workbook(path)
    return "xl/worksheets/sheet%d.xml" % (book.sheetnames.index(title) + 1)


def openpyxl_kept(path):
    book = openpyxl.Workbook()
    total = book.active
    total.title = "Total"
    for number, value in enumerate([10, 20, 30, 40], start=1):
        book.create_sheet("Q%d" % number)["B2"] = value
    total["A1"] = "=SUM(Q1:Q4!B2)"
    total["A2"] = "=Q1!B2*2"

    south = book.create_sheet("South")
    south["A1"] = "Southern region"
    south["A1"].font = Font(size=16)
    south.merge_cells("A1:B1")
    south["A2"] = "two\nlines"
    south["A3"] = "plain"
    south["A4"] = "larger"
    south["A4"].font = Font(size=14)
    for row in range(5, 71):
        south.cell(row=row, column=1, value=row)
        south.cell(row=row, column=2, value=row * 2)
    south.print_area = ["A1:B40", "A50:B70"]
    for row, height in ((1, 15), (3, 17.35), (4, 15)):
        south.row_dimensions[row].height = height

    # On the last sheet: LibreOffice counts the sheets it makes of scenarios in the
    # scopes of the names after them.
    what_if = book.create_sheet("What if")
    what_if["A1"] = 2
    what_if.scenarios = ScenarioList(scenario=[
        Scenario(name="High", inputCells=[InputCells(r="A1", val="50")], user="tester", comment="best case"),
        Scenario(name="Low", inputCells=[InputCells(r="A1", val="5")]),
    ])
    what_if["B2"] = "=A1*10"
    for row, value in enumerate([1, 2, 3], start=3):
        what_if.cell(row=row, column=1, value=value)
        what_if.cell(row=row, column=2, value=value * 10)
    book.save(path)

    # Heights another program fitted, not set by hand.
    part = sheet_part(path, "South")
    for row, height in (("1", "15"), ("3", "17.35"), ("4", "15")):
        patch(path, part, '<row r="%s" ht="%s" customHeight="1"' % (row, height), '<row r="%s" ht="%s"' % (row, height))
    # A one-input data table over B3:B5 with A1 as its column input, as Excel writes it.
    patch(path, sheet_part(path, "What if"), '<c r="B3" t="n"><v>10</v></c>',
          '<c r="B3"><f t="dataTable" ref="B3:B5" dt2D="0" dtr="0" r1="A1"/><v>10</v></c>')


def png(width, height):
    """A small opaque red PNG."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def xlsxwriter_kept_parts(path):
    book = xlsxwriter.Workbook(path)
    data = book.add_worksheet("Data")
    for row, values in enumerate([[1, 4, -2, 5], [2, 3, 0, 6], [3, 1, 2, 7]]):
        data.write_row(row, 0, values)
    data.insert_image("G2", "red.png", {"image_data": io.BytesIO(png(8, 8)), "url": "https://example.com/"})
    data.set_header("&L&G&CReport", {"image_left": "logo.png", "image_data_left": io.BytesIO(png(4, 4))})
    data.set_footer("&C&KFF0000Confidential")
    data.conditional_format("A1:A3", {
        "type": "icon_set", "icon_style": "3_arrows",
        "icons": [{"criteria": ">", "type": "number", "value": 2}, {"criteria": ">=", "type": "number", "value": 1}],
    })
    data.conditional_format("B1:B3", {"type": "3_color_scale", "mid_type": "percentile", "mid_value": 50})
    data.conditional_format("C1:C3", {"type": "data_bar", "bar_solid": True})
    data.add_sparkline("F1", {
        "range": "Data!A1:D1", "type": "column", "series_color": "#C00000", "negative_color": "#0000FF",
        "markers": True, "weight": 2.25, "axis": True, "min": -5, "max": 10, "reverse": True,
        "show_hidden": True, "empty_cells": "zero",
    })
    data.write_comment("A5", "note text", {"author": "tester"})
    data.write_url("A7", "internal:Data!A1", string="Back to the top")
    chart = book.add_chart({"type": "column"})
    chart.add_series({"values": "=Data!$A$1:$A$3"})
    chart.set_chartarea({"border": {"none": True}})
    chart.set_title({"name": "Sales", "name_font": {"bold": True, "size": 16}})
    data.insert_chart("H10", chart)
    book.add_worksheet("Other")
    book.close()

    # The colour scale's middle threshold to be exceeded, not only reached.
    patch(path, "xl/worksheets/sheet1.xml", '<cfvo type="percentile" val="50"/>',
          '<cfvo type="percentile" val="50" gte="0"/>')
    # A note of three runs, bold and coloured among them.
    patch(path, "xl/comments1.xml", "<t>note text</t></r>",
          '<t xml:space="preserve">note </t></r><r><rPr><b/><sz val="9"/><color rgb="FFFF0000"/>'
          '<rFont val="Tahoma"/><family val="2"/></rPr><t>bold</t></r><r><rPr><i/><sz val="9"/>'
          '<rFont val="Tahoma"/><family val="2"/></rPr><t xml:space="preserve"> text</t></r>')


def main():
    work = tempfile.mkdtemp()
    try:
        for make, name in ((openpyxl_kept, "openpyxl_kept.xlsx"), (xlsxwriter_kept_parts, "xlsxwriter_kept_parts.xlsx")):
            make(os.path.join(work, name))
            shutil.copy(os.path.join(work, name), os.path.join(HERE, name))
        subprocess.run(["soffice", "--headless", "--convert-to", "xlsx", "--outdir", os.path.join(work, "lo"),
                        os.path.join(work, "openpyxl_kept.xlsx")], check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(work, "lo", "openpyxl_kept.xlsx"), os.path.join(HERE, "libreoffice_kept.xlsx"))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
