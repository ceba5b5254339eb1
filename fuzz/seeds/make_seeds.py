#!/usr/bin/python3
"""Writes the seeds of the fuzz targets that read parts of packages, protected files,
clipboard HTML, header and footer codes, PDF texts and pictures: run from anywhere, it fills
fuzz/seeds/TARGET/ for those targets. The package parts come from the reader's test
fixtures (made by libs/xlsx/tests/fixtures/make_fixtures.py with xlsxwriter, openpyxl,
LibreOffice and Gnumeric), the protected files from the import corpus; an input with
several parts joins them with 0x01 bytes, in the order the target's header names."""

import pathlib
import re
import struct
import zipfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
FIXTURES = ROOT / "libs/xlsx/tests/fixtures"
CORPUS = ROOT / "libs/xlsx/tests/corpus/files"
SEP = b"\x01"


def write(target, name, data):
    folder = HERE / target
    folder.mkdir(exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def parts(fixture):
    with zipfile.ZipFile(FIXTURES / fixture) as z:
        return {n: z.read(n) for n in z.namelist()}


def number(name):
    return int(re.search(r"(\d+)\.xml", name).group(1))


def charts():
    for fixture in ("xlsxwriter_charts.xlsx", "libreoffice_charts.xlsx"):
        got = parts(fixture)
        names = sorted((n for n in got if re.fullmatch(r"xl/charts/chart\d+\.xml", n)), key=number)
        for n in names[:12]:
            write("chart_read", f"{fixture.split('_')[0]}_{number(n)}", got[n])


CX_HEAD = ('<cx:chartSpace xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
           'xmlns:cx="http://schemas.microsoft.com/office/drawing/2014/chartex"><cx:chartData>')
CX_AXES = ('<cx:axis id="0"><cx:catScaling gapWidth="0.5"/><cx:tickLabels/></cx:axis>'
           '<cx:axis id="1"><cx:valScaling/><cx:majorGridlines/><cx:tickLabels/></cx:axis>')


def chartex(layout, dims, extra="", axes=CX_AXES):
    return (CX_HEAD + '<cx:data id="0">' + dims + '</cx:data></cx:chartData><cx:chart>'
            '<cx:title pos="t" align="ctr" overlay="0"><cx:tx><cx:txData><cx:v>Sales</cx:v></cx:txData></cx:tx>'
            '</cx:title><cx:plotArea><cx:plotAreaRegion>'
            f'<cx:series layoutId="{layout}" uniqueId="{{00000000-0000-0000-0000-000000010000}}">'
            '<cx:tx><cx:txData><cx:f>_xlchart.v1.2</cx:f><cx:v>Q1</cx:v></cx:txData></cx:tx>'
            '<cx:spPr><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></cx:spPr>' + extra +
            '<cx:dataId val="0"/></cx:series></cx:plotAreaRegion>' + axes +
            '</cx:plotArea><cx:legend pos="b" align="ctr" overlay="0"/></cx:chart></cx:chartSpace>')


CAT = '<cx:strDim type="cat"><cx:f>_xlchart.v1.0</cx:f></cx:strDim>'
VAL = '<cx:numDim type="val"><cx:f>_xlchart.v1.1</cx:f></cx:numDim>'
SIZE = '<cx:numDim type="size"><cx:f dir="row">_xlchart.v1.1</cx:f></cx:numDim>'


def chartexes():
    write("chartex_read", "histogram", chartex("clusteredColumn", VAL, '<cx:layoutPr><cx:binning intervalClosed="r"/>'
                                               '</cx:layoutPr>'))
    write("chartex_read", "waterfall", chartex("waterfall", CAT + VAL, '<cx:dataPt idx="1"><cx:spPr><a:solidFill>'
                                               '<a:srgbClr val="00B050"/></a:solidFill></cx:spPr></cx:dataPt>'))
    write("chartex_read", "funnel", chartex("funnel", CAT + VAL, '<cx:dataLabels><cx:visibility seriesName="0" '
                                            'categoryName="0" value="1"/></cx:dataLabels>'))
    write("chartex_read", "treemap", chartex("treemap", CAT + SIZE, axes=""))
    write("chartex_read", "sunburst", chartex("sunburst", CAT + SIZE, axes=""))
    write("chartex_read", "box_whisker", chartex("boxWhisker", CAT + VAL, '<cx:layoutPr><cx:statistics '
                                                 'quartileMethod="exclusive"/></cx:layoutPr>'))
    return [(HERE / "chartex_read" / n).read_bytes() for n in ("histogram", "sunburst")]


def drawings(extended):
    # Drawing part, its relationships, the chart part, the extended chart part.
    got = parts("xlsxwriter_drawings.xlsx")
    for n in sorted((n for n in got if re.fullmatch(r"xl/drawings/drawing\d+\.xml", n)), key=number)[:6]:
        rels = got.get(n.replace("drawings/", "drawings/_rels/") + ".rels", b"")
        chart = next((got[c] for c in sorted(got) if c.startswith("xl/charts/chart")), b"")
        rels = re.sub(rb'Target="\.\./charts/chart\d+\.xml"', b'Target="../charts/chart1.xml"', rels)
        rels = re.sub(rb'Target="\.\./media/image\d+\.\w+"', b'Target="../media/image1.png"', rels)
        write("drawing_read", f"xlsxwriter_{number(n)}", SEP.join([got[n], rels, chart, b""]))
    got = parts("libreoffice_features.xlsx")
    write("drawing_read", "libreoffice_features", SEP.join([got["xl/drawings/drawing1.xml"], b"", b"", b""]))
    frame = ('<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
             'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
             'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><xdr:twoCellAnchor>'
             '<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff>'
             '</xdr:from><xdr:to><xdr:col>8</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>16</xdr:row>'
             '<xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:graphicFrame macro=""><xdr:nvGraphicFramePr>'
             '<xdr:cNvPr id="2" name="Chart 1"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm/>'
             '<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/drawing/2014/chartex">'
             '<cx:chart xmlns:cx="http://schemas.microsoft.com/office/drawing/2014/chartex" r:id="rId2"/>'
             '</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>')
    for i, part in enumerate(extended):
        write("drawing_read", f"chartex_{i}", SEP.join([frame.encode(), b"", b"", part]))


def pivots():
    # Cache definition, table definition, source sheet.
    got = parts("libreoffice_pivot.xlsx")
    cache = got["xl/pivotCache/pivotCacheDefinition1.xml"]
    table = re.sub(rb'cacheId="\d+"', b'cacheId="1"', got["xl/pivotTables/pivotTable1.xml"])
    source = re.search(rb'<worksheetSource[^>]*sheet="([^"]+)"', cache)
    sheets = re.findall(rb'<sheet [^>]*name="([^"]+)"', got["xl/workbook.xml"])
    index = sheets.index(source.group(1)) + 1 if source and source.group(1) in sheets else 1
    cache = re.sub(rb'sheet="[^"]+"', b'sheet="Data"', cache)
    write("pivot_read", "libreoffice", SEP.join([cache, table, got[f"xl/worksheets/sheet{index}.xml"]]))
    write("pivot_read", "libreoffice_default_source", SEP.join([cache, table, b""]))


def rich_values():
    # The xlsx_read seed's sheet, metadata, rich values, structures and image references.
    pieces = (HERE / "xlsx_read" / "cell_pictures").read_bytes().split(SEP)
    pieces += [b""] * (9 - len(pieces))
    write("rich_values", "cell_pictures", SEP.join([pieces[2]] + pieces[5:9]))


def decrypt():
    folder = HERE / "decrypt"
    folder.mkdir(exist_ok=True)
    for name in ("agile_secret.xlsx", "agile_sha1_aes256.xlsx", "standard_42.xlsx", "standard_32_aes256.xlsx"):
        link = folder / name
        link.unlink(missing_ok=True)
        link.symlink_to(pathlib.Path("../../../libs/xlsx/tests/corpus/files") / name)


def texts():
    for i, text in enumerate(["Sales report", "Grüße – 10 € (net) \\ ‘quoted’", "売上 📈 Σ\t\x01\x7f",
                              "a" * 1100 + "é", "\xa0Œ™…\u0192"]):
        write("pdf_text", f"{i:02}", text)
    for i, codes in enumerate(['&LConfidential&RPage &P of &N', '&C&"Arial,Bold Italic"&14&KFF0000&A &D &T',
                               '&L&F&C&Z&F&R&P+2 / &P-1 &&', '&[Page] of &[Pages] &[Tab] &[File] &[Date]',
                               '&B&Ibold&B &U&S&X&Y&G &9', '&"-,Regular"&12 Ünïcode &K03+050 &']):
        write("header_footer", f"{i:02}", codes)
    html = [
        '<table><tr><td>Name</td><td x:num="1234.5">1,234.50</td></tr>'
        '<tr><td colspan="2">a &amp; b&nbsp;c</td></tr></table>',
        '<html><head><style>td{mso-number-format:"0.00"}</style></head><body><!--StartFragment-->'
        '<table border=0><col width=64><tr height=20><td sdval="45000" sdnum="1033;0;MM/DD/YY">03/15/23</td>'
        '<td>=SUM(A1:A2)</td></tr><tr><td colspan=3 rowspan=2>wide</td></tr></table><!--EndFragment--></body></html>',
        '<table><tr><th>x</th><th>y<table><tr><td>nested</td></tr></table></th></tr></table>',
        '<TABLE><TR><TD X:NUM=-0>-0</TD><TD>&#x1F600;&#65;&lt;&gt;</TD><script>1<2</script></TR></TABLE>',
    ]
    for i, text in enumerate(html):
        write("clip_html", f"{i:02}", text)


# A1's text, one byte per run (length, 0x80 a bold field), then each run's properties.
def native_runs():
    seeds = [
        ["Sum of all", bytes([4, 3, 0x83]), '<rPr><b/><sz val="11"/><rFont val="Calibri"/></rPr>',
         '<rPr><rFont val="A&amp;B &lt;Sans&gt;"/><color theme="1" tint="-0.25"/></rPr>', ""],
        ["Grand total", bytes([6, 5]), '<rPr><b/></rPr></r></si><si><t>Refunded</t></si><si><r>', "<rPr/>"],
        ["caf\u00e9 ok", bytes([4, 4]), '<rPr><i/><u val="double"/></rPr>', '<rPr><vertAlign val="superscript"/></rPr>'],
    ]
    for i, (text, lengths, *properties) in enumerate(seeds):
        write("native_runs", f"{i:02}", SEP.join([text.encode(), lengths] +
                                                 [p.encode() for p in properties]))


# An interlaced picture's rows are those of its passes, one after the other.
def png(width, height, depth, colour, rows, extra=b"", interlace=0):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    data = zlib.compress(b"".join(b"\0" + row for row in rows))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def grey_jpeg(width, height):
    # Baseline, one grey component, every block flat: the one DC and one AC code are both "0".
    def segment(marker, body):
        return b"\xff" + marker + struct.pack(">H", len(body) + 2) + body
    one_code = bytes([1] + [0] * 15) + b"\0"
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bits = "00" * blocks
    bits += "1" * (-len(bits) % 8)
    scan = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\0")
    return (b"\xff\xd8" + segment(b"\xdb", b"\0" + bytes([1] * 64)) +
            segment(b"\xc0", struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\0") +
            segment(b"\xc4", b"\x00" + one_code) + segment(b"\xc4", b"\x10" + one_code) +
            segment(b"\xda", b"\x01\x01\x00\x00\x3f\x00") + scan + b"\xff\xd9")


def pictures():
    write("image_decode", "rgba", png(3, 2, 8, 6, [bytes([0x11, 0x22, 0x33, 0x80] * 3)] * 2))
    write("image_decode", "grey16", png(5, 3, 16, 0, [bytes(range(10))] * 3))
    write("image_decode", "grey_interlaced", png(2, 2, 8, 0, [b"\x10", b"\x20", b"\x30\x40"], interlace=1))
    palette = (b"\0\0\0\x03PLTE\xff\0\0" + struct.pack(">I", zlib.crc32(b"PLTE\xff\0\0")) +
               b"\0\0\0\x01tRNS\x80" + struct.pack(">I", zlib.crc32(b"tRNS\x80")))
    write("image_decode", "palette", png(4, 1, 2, 3, [b"\0"], palette))
    write("image_decode", "grey_jpeg", grey_jpeg(17, 9))


charts()
drawings(chartexes())
pivots()
rich_values()
decrypt()
texts()
native_runs()
pictures()
