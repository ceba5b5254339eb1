#!/usr/bin/python3
"""Writes scripts/cell_pictures_open.jsonl: opens a small hand-built package whose cells
A1 and A2 show one picture and B1 a number, reads the cells, saves the workbook as
again.xlsx, closes it and opens that file to read the picture again. Run by hand from this folder."""

import base64
import io
import json
import os
import zipfile

R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RICH = "http://schemas.microsoft.com/office/spreadsheetml/2017/richdata"
EXT = "{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}"


def rels(items):
    return '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + "".join(
        f'<Relationship Id="{i}" Type="{t}" Target="{target}"/>' for i, t, target in items) + '</Relationships>'


png = bytes.fromhex("89504E470D0A1A0A0000000D4948445200000001000000010806000000"
                    "1F15C4890000000D49444154789C6360606060000000050001A5F645400000000049454E44AE426082")
metadata = (f'<metadata xmlns="{MAIN}" xmlns:rv="{RICH}"><metadataTypes count="1"><metadataType name="XLRICHVALUE"/>'
            f'</metadataTypes><futureMetadata name="XLRICHVALUE" count="1"><bk><extLst><ext uri="{EXT}"><rv:rvb i="0"/>'
            '</ext></extLst></bk></futureMetadata><valueMetadata count="1"><bk><rc t="1" v="0"/></bk></valueMetadata></metadata>')
parts = {
    "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>',
    "_rels/.rels": rels([("rId1", f"{R}/officeDocument", "xl/workbook.xml")]),
    "xl/workbook.xml": f'<workbook xmlns="{MAIN}" xmlns:r="{R}"><sheets><sheet name="Data" sheetId="1" r:id="rS"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": rels([
        ("rS", f"{R}/worksheet", "worksheets/sheet1.xml"),
        ("rY", f"{R}/styles", "styles.xml"),
        ("rM", f"{R}/sheetMetadata", "metadata.xml"),
        ("rV", "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValue", "richData/rdrichvalue.xml"),
        ("rT", "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValueStructure", "richData/rdrichvaluestructure.xml"),
        ("rR", "http://schemas.microsoft.com/office/2022/10/relationships/richValueRel", "richData/richValueRel.xml"),
    ]),
    "xl/worksheets/sheet1.xml": f'<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1" t="e" vm="1"><v>#VALUE!</v></c><c r="B1"><v>7</v></c></row><row r="2"><c r="A2" t="e" vm="1"><v>#VALUE!</v></c></row></sheetData></worksheet>',
    "xl/styles.xml": f'<styleSheet xmlns="{MAIN}"/>',
    "xl/metadata.xml": metadata,
    "xl/richData/rdrichvalue.xml": f'<rvData xmlns="{RICH}" count="1"><rv s="0"><v>0</v><v>5</v><v>A red dot</v></rv></rvData>',
    "xl/richData/rdrichvaluestructure.xml": f'<rvStructures xmlns="{RICH}" count="1"><s t="_localImage"><k n="_rvRel:LocalImageIdentifier" t="i"/><k n="CalcOrigin" t="i"/><k n="Text" t="s"/></s></rvStructures>',
    "xl/richData/richValueRel.xml": f'<richValueRels xmlns="http://schemas.microsoft.com/office/spreadsheetml/2022/richvaluerel" xmlns:r="{R}"><rel r:id="rId1"/></richValueRels>',
    "xl/richData/_rels/richValueRel.xml.rels": rels([("rId1", f"{R}/image", "../media/image1.png")]),
    "xl/media/image1.png": png,
}
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in parts.items():
        # A fixed date keeps the script the same from run to run.
        z.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
b64 = base64.b64encode(buf.getvalue()).decode()
lines = [
    {"id": 1, "method": "file.open", "params": {"name": "pictures.xlsx", "base64": b64}},
    {"id": 2, "method": "cell.get", "params": {"cell": "A1"}},
    {"id": 3, "method": "cell.get", "params": {"cell": "A2"}},
    {"id": 4, "method": "cell.get", "params": {"cell": "B1"}},
    {"id": 5, "method": "file.save", "params": {"path": "again.xlsx"}},
    {"id": 6, "method": "file.close"},
    {"id": 7, "method": "file.open", "params": {"path": "again.xlsx"}},
    {"id": 8, "method": "cell.get", "params": {"cell": "A2"}},
]
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts", "cell_pictures_open.jsonl")
with open(out, "w", encoding="utf-8") as f:
    f.write("\n".join(json.dumps(line, separators=(",", ":")) for line in lines) + "\n")
