#!/usr/bin/python3
"""Writes scripts/drawings_open.jsonl: opens a small hand-built package whose sheet
holds a chart, a picture, a text box, an arrow, a linked picture and a group (the last
two skipped with warnings), then inspects it. Run by hand from this folder."""

import base64
import io
import json
import os
import zipfile

NS = 'xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"'
EXT = ' TargetMode="External"'
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
def rels(items):
    return '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + "".join(
        f'<Relationship Id="{i}" Type="{R}/{k}" Target="{t}"{EXT if ext else ""}/>' for i, k, t, ext in items) + '</Relationships>'
def anchor(col, row, body):
    return (f'<xdr:twoCellAnchor editAs="oneCell"><xdr:from><xdr:col>{col}</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{row}</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>'
            f'<xdr:to><xdr:col>{col+2}</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{row+3}</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>{body}<xdr:clientData/></xdr:twoCellAnchor>')
pic = lambda rid: f'<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="P" descr="Logo"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed="{rid}"/></xdr:blipFill><xdr:spPr/></xdr:pic>'
drawing = (f'<xdr:wsDr {NS}>'
    + anchor(1, 1, '<xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="3" name="C"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart r:id="rC"/></a:graphicData></a:graphic></xdr:graphicFrame>')
    + anchor(4, 1, pic("rI"))
    + anchor(4, 5, pic("rL"))
    + anchor(1, 5, '<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="4" name="T"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst="rect"/></xdr:spPr><xdr:txBody><a:bodyPr/><a:p><a:r><a:t>Note</a:t></a:r></a:p></xdr:txBody></xdr:sp>')
    + anchor(1, 9, '<xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id="5" name="L"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr><xdr:spPr><a:prstGeom prst="straightConnector1"/><a:ln><a:tailEnd type="triangle"/></a:ln></xdr:spPr></xdr:cxnSp>')
    + anchor(6, 9, '<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="6" name="G"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr/></xdr:grpSp>')
    + '</xdr:wsDr>')
chart = ('<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart><c:plotArea><c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>'
         '<c:ser><c:idx val="0"/><c:order val="0"/><c:val><c:numRef><c:f>Data!$A$1:$A$3</c:f></c:numRef></c:val></c:ser><c:axId val="1"/><c:axId val="2"/></c:barChart></c:plotArea></c:chart></c:chartSpace>')
png = bytes.fromhex("89504E470D0A1A0A0000000D4948445200000001000000010806000000"
                    "1F15C4890000000D49444154789C6360606060000000050001A5F645400000000049454E44AE426082")
parts = {
    "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>',
    "_rels/.rels": rels([("rId1", "officeDocument", "xl/workbook.xml", False)]),
    "xl/workbook.xml": f'<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="{R}"><sheets><sheet name="Data" sheetId="1" r:id="rS"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": rels([("rS", "worksheet", "worksheets/sheet1.xml", False), ("rY", "styles", "styles.xml", False)]),
    "xl/styles.xml": '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>',
    "xl/worksheets/sheet1.xml": f'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="{R}"><sheetData><row r="1"><c r="A1"><v>4</v></c></row><row r="2"><c r="A2"><v>5</v></c></row><row r="3"><c r="A3"><v>6</v></c></row></sheetData><drawing r:id="rD"/></worksheet>',
    "xl/worksheets/_rels/sheet1.xml.rels": rels([("rD", "drawing", "../drawings/drawing1.xml", False)]),
    "xl/drawings/drawing1.xml": drawing,
    "xl/drawings/_rels/drawing1.xml.rels": rels([("rC", "chart", "../charts/chart1.xml", False), ("rI", "image", "../media/image1.png", False), ("rL", "image", "https://example.com/logo.png", True)]),
    "xl/charts/chart1.xml": chart,
    "xl/media/image1.png": png,
}
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in parts.items():
        # A fixed date keeps the script the same from run to run.
        z.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
b64 = base64.b64encode(buf.getvalue()).decode()
lines = [
    {"id": 1, "method": "file.open", "params": {"name": "drawings.xlsx", "base64": b64}},
    {"id": 2, "method": "document.inspect"},
]
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts", "drawings_open.jsonl")
with open(out, "w", encoding="utf-8") as f:
    f.write("\n".join(json.dumps(line, separators=(",", ":")) for line in lines) + "\n")
