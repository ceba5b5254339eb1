#!/usr/bin/python3
"""Writes hostile inputs into OUTDIR (made when measured, never committed):
formulas_2m5.xlsx and formulas_25m.xlsx (2.5 and 25 million cells "=1+1" written one
by one, about 0.1 and 1 MB packed), field_40m.csv (one 40 MB field),
colspans_66k.html (a clipboard table of wide column spans, about 66 KB) and
paste_colspans_66k.jsonl (an "edit.paste" request of that table for engine_run,
its text one row of 16,384 fields and then the table's rows as a browser gives
them, so the widest text row spans the sheet), shared_string_1m.xlsx (one 1 MB
shared string in 12,000 cells), long_formula_3k.xlsx and long_formula_60k.xlsx
(one 8,000-character formula in 3,000 and 60,000 cells) and lying_sheet_2g.xlsx
(a sheet entry that declares 4 KB and inflates to 2 GiB of spaces). Existing files
are kept.

Usage: make_hostile.py OUTDIR"""

import json
import os
import struct
import sys
import zipfile
import zlib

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
SHEET_START = b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
SHEET_END = b"</sheetData></worksheet>"
SHARED_STRINGS_REL = (
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
    'Target="sharedStrings.xml"/>')


def one_sheet_book(path, rows, shared_strings=None):
    """A workbook of one sheet whose sheetData holds the byte rows `rows` yields."""
    rels, types = WORKBOOK_RELS, CONTENT_TYPES
    if shared_strings is not None:
        rels = rels.replace("</Relationships>", SHARED_STRINGS_REL + "</Relationships>")
        types = types.replace("</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType='
                              '"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", rels)
        if shared_strings is not None:
            z.writestr("xl/sharedStrings.xml", shared_strings)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            sheet.write(SHEET_START)
            for row in rows:
                sheet.write(row)
            sheet.write(SHEET_END)


def formula_bomb(path, cells):
    if not os.path.exists(path):
        row = ("<row>" + "<c><f>1+1</f></c>" * COLS + "</row>").encode()
        one_sheet_book(path, (row for _ in range(cells // COLS)))


def shared_string(path, size, cells):
    if not os.path.exists(path):
        strings = ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1">'
                   "<si><t>" + "x" * size + "</t></si></sst>")
        row = ("<row>" + '<c t="s"><v>0</v></c>' * 100 + "</row>").encode()
        one_sheet_book(path, (row for _ in range(cells // 100)), strings)


def long_formula(path, chars, cells):
    """"=1+1+…+1+<row>" about `chars` long, a text of its own in each cell of column B, so
    that no two cells share one parsed formula."""
    if not os.path.exists(path):
        start = b"1+" * ((chars - 8) // 2)
        rows = (b'<row r="%d"><c r="B%d"><f>%s%d</f></c></row>' % (r, r, start, r) for r in range(1, cells + 1))
        one_sheet_book(path, rows)


def zip_entry(name, data_chunks, declared=None):
    """A deflated entry's local header, data and central record, its size as `declared` claims."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed, crc, size = [], 0, 0
    for chunk in data_chunks:
        crc = zlib.crc32(chunk, crc)
        size += len(chunk)
        packed.append(packer.compress(chunk))
    packed.append(packer.flush())
    data = b"".join(packed)
    claimed = size if declared is None else declared
    fields = struct.pack("<HHHHHIII", 20, 0, 8, 0, 0x21, crc, len(data), claimed)
    encoded = name.encode()
    local = b"PK\x03\x04" + fields + struct.pack("<HH", len(encoded), 0) + encoded
    return local, data, (fields, encoded)


def lying_book(path, spaces, declared):
    if os.path.exists(path):
        return
    chunk = b" " * (1 << 24)
    sheet = [SHEET_START] + [chunk] * (spaces // len(chunk)) + [SHEET_END]
    entries = [("[Content_Types].xml", [CONTENT_TYPES.encode()], None), ("_rels/.rels", [RELS.encode()], None),
               ("xl/workbook.xml", [WORKBOOK.encode()], None),
               ("xl/_rels/workbook.xml.rels", [WORKBOOK_RELS.encode()], None),
               ("xl/worksheets/sheet1.xml", sheet, declared)]
    with open(path, "wb") as out:
        central = []
        for name, chunks, claimed in entries:
            offset = out.tell()
            local, data, (fields, encoded) = zip_entry(name, chunks, claimed)
            out.write(local + data)
            central.append(b"PK\x01\x02" + struct.pack("<H", 20) + fields +
                           struct.pack("<HHHHHII", len(encoded), 0, 0, 0, 0, 0, offset) + encoded)
        start = out.tell()
        directory = b"".join(central)
        out.write(directory)
        out.write(b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(central), len(central), len(directory), start, 0))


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
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0 if len(sys.argv) == 2 else 2
    out = sys.argv[1]
    if out.startswith("-"):
        print(f"make_hostile.py: {out!r} looks like an option, not an output folder\n\n{__doc__}", file=sys.stderr)
        return 2
    os.makedirs(out, exist_ok=True)
    formula_bomb(os.path.join(out, "formulas_2m5.xlsx"), 2_500_000)
    formula_bomb(os.path.join(out, "formulas_25m.xlsx"), 25_000_000)
    long_field(os.path.join(out, "field_40m.csv"), 40_000_000)
    colspans(os.path.join(out, "colspans_66k.html"), 66_000)
    paste_colspans(os.path.join(out, "paste_colspans_66k.jsonl"), 66_000)
    shared_string(os.path.join(out, "shared_string_1m.xlsx"), 1_000_000, 12_000)
    long_formula(os.path.join(out, "long_formula_3k.xlsx"), 8_000, 3_000)
    long_formula(os.path.join(out, "long_formula_60k.xlsx"), 8_000, 60_000)
    lying_book(os.path.join(out, "lying_sheet_2g.xlsx"), 2 << 30, 4096)
    return 0


if __name__ == "__main__":
    sys.exit(main())
