#!/usr/bin/python3
"""Writes hostile inputs into OUTDIR (made when measured, never committed):
formulas_2m5.xlsx and formulas_25m.xlsx (2.5 and 25 million cells "=1+1" written one
by one, about 0.1 and 1 MB packed), field_40m.csv (one 40 MB field),
colspans_66k.html (a clipboard table of wide column spans, about 66 KB) and
paste_colspans_66k.jsonl (an "edit.paste" request of that table for engine_run,
its text one row of 16,384 fields and then the table's rows as a browser gives
them, so the widest text row spans the sheet).

Usage: make_hostile.py OUTDIR"""

import json
import os
import sys
import zipfile

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    "</Types>")
RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet1.xml"/></Relationships>')
COLS = 1000


def formula_bomb(path, cells):
    if os.path.exists(path):
        return
    row = "<row>" + "<c><f>1+1</f></c>" * COLS + "</row>"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            sheet.write(b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
            data = row.encode()
            for _ in range(cells // COLS):
                sheet.write(data)
            sheet.write(b"</sheetData></worksheet>")


def long_field(path, size):
    if not os.path.exists(path):
        with open(path, "wb") as out:
            out.write(b"x" * size)


COLSPAN_ROWS = ("<tr><td colspan=16384>x</td></tr><tr><td>1</td><td>2</td></tr>", "x\n1\t2\n")


def colspans_html(size):
    rows = COLSPAN_ROWS[0]
    return "<table>" + rows * (size // len(rows)) + "</table>"


def colspans(path, size):
    if not os.path.exists(path):
        with open(path, "w") as out:
            out.write(colspans_html(size))


def paste_colspans(path, size):
    if not os.path.exists(path):
        html_rows, text_rows = COLSPAN_ROWS
        text = "\t" * 16383 + "\n" + text_rows * (size // len(html_rows))
        request = {"method": "edit.paste", "params": {"at": "A1", "text": text, "html": colspans_html(size)}}
        with open(path, "w") as out:
            out.write(json.dumps(request) + "\n")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    formula_bomb(os.path.join(out, "formulas_2m5.xlsx"), 2_500_000)
    formula_bomb(os.path.join(out, "formulas_25m.xlsx"), 25_000_000)
    long_field(os.path.join(out, "field_40m.csv"), 40_000_000)
    colspans(os.path.join(out, "colspans_66k.html"), 66_000)
    paste_colspans(os.path.join(out, "paste_colspans_66k.jsonl"), 66_000)


if __name__ == "__main__":
    main()
