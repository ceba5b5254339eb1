#!/usr/bin/python3
"""Hand-run check of the package reader and writer against other programs.

Each entry of CASES is one function taking a Run (the build folder and a scratch folder)
and returning a list of faults; a case that needs a program this machine lacks raises
Skip. Most cases make their input with xlsxwriter or openpyxl, open and save it through
engine_run, and look at the saved package. The oracle case keeps the writer's oracle
packages and compares them with what LibreOffice (headless, --convert-to csv) and
Gnumeric (ssconvert) read: values with openpyxl's cached values, pivots.xlsx's pivot
definitions after a LibreOffice save, drawings.xlsx's objects and stacking order both
ways, and features.xlsx's list validation and margins.

    tools/xlsx_peer_check.py [BUILD_DIR] [CASE_NAME...]
"""

import csv
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
import xlsxwriter


def as_number(text):
    try:
        return float(text)
    except ValueError:
        return None


def same(expected, got):
    if expected is None:
        return got == ""
    if isinstance(expected, bool):
        return got.upper() == str(expected).upper()
    if isinstance(expected, (int, float)):
        x = as_number(got.rstrip("%"))
        if x is not None and got.endswith("%"):
            x /= 100
        return x is not None and math.isclose(x, expected, rel_tol=1e-9, abs_tol=1e-12)
    return got == str(expected)


def decoded(value):
    # openpyxl 3.0 leaves the "_xHHHH_" escapes of characters XML cannot carry as read.
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def compare(tool, expected, rows):
    faults = []
    for r, row in enumerate(expected):
        for c, value in enumerate(row):
            got = rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
            if not same(value, got):
                faults.append(f"{tool} {openpyxl.utils.get_column_letter(c + 1)}{r + 1}: {value!r} read as {got!r}")
    return faults


def saved_by_libreoffice(folder, name):
    """The kept package as LibreOffice saves it again, in a folder of its own."""
    lo = os.path.join(folder, "lo_" + name[:-len(".xlsx")])
    subprocess.run(["soffice", "--headless", "--convert-to", "xlsx", "--outdir", lo, os.path.join(folder, name)],
                   check=True, capture_output=True)
    return os.path.join(lo, name)


def pivot_lines(build, path):
    """One line per pivot table as our reader sees it: name, source, fields and values."""
    done = subprocess.run([os.path.join(build, "tools/xlsx_check/xlsx_check"), path],
                          check=True, capture_output=True, text=True)
    lines = []
    for sheet in json.loads(done.stdout)["sheets"]:
        for t in sheet["pivots"]:
            axis = lambda fields: ",".join(f"{f['source_col']}:{f['date_group']}" for f in fields)
            values = ",".join(f"{v['func']}({v['source_col']})" for v in t["values"])
            filters = ",".join(f"{f['source_col']}={f['selected']}" for f in t["filters"])
            lines.append(f"{sheet['name']} {t['name']} {t['source']} rows {axis(t['rows'])} "
                         f"cols {axis(t['columns'])} values {values} filters {filters}")
    return lines


def pivot_check(build, folder):
    path = os.path.join(folder, "pivots.xlsx")
    if not os.path.exists(path):
        return ["pivots.xlsx was not kept"]
    saved = saved_by_libreoffice(folder, "pivots.xlsx")
    lo = os.path.dirname(saved)
    ours, theirs = pivot_lines(build, path), pivot_lines(build, saved)
    faults = [f"pivots.xlsx through libreoffice: {a!r} read as {b!r}" for a, b in zip(ours, theirs) if a != b]
    if len(ours) != len(theirs):
        faults.append(f"pivots.xlsx through libreoffice: {len(ours)} pivot tables read as {len(theirs)}")
    # The report sheet (the second) as LibreOffice lays it out after refreshing.
    subprocess.run(["soffice", "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,"
                    "false,false,false,2", "--outdir", lo, path], check=True, capture_output=True)
    # Asked for one sheet, LibreOffice names the file after it.
    report = next(os.path.join(lo, f) for f in sorted(os.listdir(lo)) if f.startswith("pivots") and f.endswith(".csv"))
    with open(report, newline="", encoding="utf-8") as f:
        print("pivots.xlsx report as LibreOffice refreshes it:")
        for row in csv.reader(f):
            print("  " + ",".join(row))
    return faults


def drawing_lines(build, path):
    """One line per drawing object as our reader sees it, back to front in the sheet's stacking
    order: charts with their kind and series references, pictures and shapes with their kind
    and top-left cell."""
    done = subprocess.run([os.path.join(build, "tools/xlsx_check/xlsx_check"), path],
                          check=True, capture_output=True, text=True)
    lines = []
    for sheet in json.loads(done.stdout)["sheets"]:
        cell = lambda a: f"{openpyxl.utils.get_column_letter(a['cell']['col'] + 1)}{a['cell']['row'] + 1}"
        by_key = {}
        for c in sheet["charts"]:
            series = ",".join(f"{s['name']} {s['categories']} {s['values']}" for s in c["series"])
            by_key[("Chart", c["id"])] = f"{sheet['name']} chart {c['kind']} at {cell(c['anchor'])} {c['title']!r}: {series}"
        for i in sheet["images"]:
            by_key[("Image", i["id"])] = f"{sheet['name']} picture {i['mime']} at {cell(i['anchor'])}"
        for s in sheet["shapes"]:
            by_key[("Shape", s["id"])] = f"{sheet['name']} shape {s['kind']} at {cell(s['anchor'])} {s['text']!r}"
        order = [(e["kind"], e["id"]) for e in sheet.get("stacking") or []]
        keys = [k for k in order if k in by_key] + [k for k in by_key if k not in order]
        lines += [by_key[k] for k in keys]
    return lines


def drawing_check(build, folder):
    path = os.path.join(folder, "drawings.xlsx")
    if not os.path.exists(path):
        return ["drawings.xlsx was not kept"]
    saved = saved_by_libreoffice(folder, "drawings.xlsx")
    lo = os.path.dirname(saved)
    ours, theirs = drawing_lines(build, path), drawing_lines(build, saved)
    faults = [f"drawings.xlsx through libreoffice: {line!r} lost" for line in ours if line not in theirs]
    faults += [f"drawings.xlsx through libreoffice: {line!r} added" for line in theirs if line not in ours]
    if [line for line in ours if line in theirs] != [line for line in theirs if line in ours]:
        faults.append("drawings.xlsx through libreoffice: the objects' stacking order changed")
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", lo, path],
                   check=True, capture_output=True)
    text = subprocess.run(["pdftotext", os.path.join(lo, "drawings.pdf"), "-"],
                          check=True, capture_output=True, text=True).stdout
    text = " ".join(text.split())  # a long title wraps inside its chart
    titles = [re.search(r"'(.*)'", line).group(1) for line in ours if " chart " in line]
    shown = [t for t in titles if t in text]
    print(f"drawings.xlsx as LibreOffice prints it: {len(shown)} of {len(titles)} chart titles in the PDF text")
    faults += [f"drawings.xlsx printed by libreoffice: chart title {t!r} missing" for t in titles if t not in shown]
    return faults


def validation_and_margins(path):
    """The list validations (range, items) and the left margin of the first sheet, as openpyxl reads them."""
    sheet = openpyxl.load_workbook(path).worksheets[0]
    lists = [f"{dv.sqref} {dv.formula1}" for dv in sheet.data_validations.dataValidation if dv.type == "list"]
    return lists, sheet.page_margins.left


def features_check(folder):
    """A list of items ("yes,no") stays a list of two texts, and the margins keep their digits,
    when LibreOffice reads features.xlsx and saves it again."""
    path = os.path.join(folder, "features.xlsx")
    if not os.path.exists(path):
        return ["features.xlsx was not kept"]
    saved = saved_by_libreoffice(folder, "features.xlsx")
    ours, theirs = validation_and_margins(path), validation_and_margins(saved)
    return [] if ours == theirs else [f"features.xlsx through libreoffice: {ours!r} read as {theirs!r}"]


class Skip(Exception):
    """The case needs a program this machine does not have."""


class Run:
    def __init__(self, build, folder):
        self.build, self.folder = build, folder

    def path(self, name):
        return os.path.join(self.folder, name)

    def engine(self, requests):
        """Replies of engine_run to the requests, one dict each; a failed request is a fault."""
        text = "".join(json.dumps(dict(r, id=k + 1)) + "\n" for k, r in enumerate(requests))
        done = subprocess.run([os.path.join(self.build, "tools/engine_run/engine_run")], input=text,
                              check=True, capture_output=True, text=True, cwd=self.folder)
        replies = [json.loads(line) for line in done.stdout.splitlines()]
        failed = [r for r in replies if "error" in r]
        if failed:
            raise AssertionError(f"engine_run: {failed[0]}")
        return replies

    def round_trip(self, name, between=()):
        """Opens the package, runs the requests, saves it as ours_NAME; the saved path."""
        out = self.path("ours_" + name)
        self.engine([{"method": "file.open", "params": {"path": self.path(name)}}, *between,
                     {"method": "file.save", "params": {"path": out}}])
        return out


def need(program):
    if not shutil.which(program):
        raise Skip(f"{program} is not installed")


def chart_parts(path):
    with zipfile.ZipFile(path) as z:
        return [z.read(n).decode("utf-8") for n in sorted(z.namelist()) if re.fullmatch(r"xl/charts/chart\d+\.xml", n)]


def oracle_case(run):
    """The writer's oracle packages as LibreOffice and Gnumeric read them."""
    need("soffice")
    need("ssconvert")
    folder = run.folder
    env = dict(os.environ, ORLITH_KEEP_XLSX=folder)
    subprocess.run([os.path.join(run.build, "libs/xlsx/orlith_xlsx_tests"), "--gtest_filter=WriterOracle*"],
                   env=env, check=True, capture_output=True)
    faults = []
    books = sorted(f for f in os.listdir(folder) if f.endswith(".xlsx"))
    for name in books:
        path = os.path.join(folder, name)
        sheet = openpyxl.load_workbook(path, data_only=True).worksheets[0]
        expected = [[decoded(cell.value) for cell in row] for row in sheet.iter_rows()]
        lo = os.path.join(folder, "lo")
        subprocess.run(["soffice", "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", lo, path],
                       check=True, capture_output=True)
        gn = os.path.join(folder, name + ".gnumeric.csv")
        subprocess.run(["ssconvert", path, gn], check=True, capture_output=True)
        for tool, csv_path in (("libreoffice", os.path.join(lo, name[:-5] + ".csv")), ("gnumeric", gn)):
            with open(csv_path, newline="", encoding="utf-8") as f:
                faults += [f"{name} {fault}" for fault in compare(tool, expected, list(csv.reader(f)))]
    faults += pivot_check(run.build, folder)
    faults += drawing_check(run.build, folder)
    faults += features_check(folder)
    print(f"{len(books)} oracle packages")
    return faults


def numbers_book(path, rows=(("Item", "Q1", "Q2"), ("a", 1, 4), ("b", 2, 5), ("c", 3, 6))):
    book = openpyxl.Workbook()
    for row in rows:
        book.active.append(row)
    book.save(path)


def new_chart_style_case(run):
    """A chart we make is saved with a colourful c:style, never the monochrome style 1."""
    numbers_book(run.path("new_chart.xlsx"))
    saved = run.round_trip("new_chart.xlsx", [{"method": "insert.chart", "params": {"range": "A1:C4"}}])
    charts = chart_parts(saved)
    if not charts:
        return ["new_chart.xlsx: the saved package has no chart"]
    styles = [re.search(r'<c:style val="(\d+)"/>', c) for c in charts]
    faults = [f"new_chart.xlsx: chart saved with c:style {m.group(1) if m else 'none'}, not 2"
              for m in styles if not m or m.group(1) != "2"]
    if shutil.which("soffice") and shutil.which("pdftoppm"):
        coloured = saturated_pixels(libreoffice_page(run, saved))
        if coloured < 500:
            faults.append(f"new_chart.xlsx: LibreOffice draws the saved chart with {coloured} coloured pixels, not in colour")
    else:
        print("new_chart_style_case: LibreOffice's drawing skipped, soffice or pdftoppm is not installed")
    return faults


def libreoffice_page(run, saved):
    """LibreOffice's first PDF page of the saved package, as a PPM image at 50 dpi."""
    out = run.path("lo_pdf")
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", out, saved], check=True, capture_output=True)
    pdf = os.path.join(out, os.path.splitext(os.path.basename(saved))[0] + ".pdf")
    return subprocess.run(["pdftoppm", "-r", "50", "-f", "1", "-l", "1", pdf], check=True, capture_output=True).stdout


def saturated_pixels(ppm):
    """Pixels of a binary PPM whose channels differ by more than a grey's would."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    if not header:
        raise ValueError("pdftoppm gave no PPM image")
    pixels = ppm[header.end():]
    return sum(1 for i in range(0, len(pixels) - 2, 3)
               if max(pixels[i:i + 3]) - min(pixels[i:i + 3]) > 60)


def column_chart_book(path, dress=lambda chart: None):
    """Three numbers in A1:A3 and a column chart of them at C2, dressed by `dress`."""
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet()
    sheet.write_column("A1", [1, 2, 3])
    chart = book.add_chart({"type": "column"})
    chart.add_series({"values": "=Sheet1!$A$1:$A$3"})
    dress(chart)
    sheet.insert_chart("C2", chart)
    book.close()


def written_style_case(run):
    """xlsxwriter's chart with its style 1 (monochrome) keeps style 1 through our save."""
    column_chart_book(run.path("style1.xlsx"), lambda chart: chart.set_style(1))
    saved = run.round_trip("style1.xlsx")
    found = [re.search(r'<c:style val="(\d+)"/>', c) for c in chart_parts(saved)]
    return [] if found and all(m and m.group(1) == "1" for m in found) else \
        [f"style1.xlsx: saved with {[m.group(1) if m else None for m in found]}, not c:style 1"]


def plot_area_fill_case(run):
    """A chart whose plot area is filled keeps its fill through our save."""
    column_chart_book(run.path("plot_fill.xlsx"),
                      lambda chart: chart.set_plotarea({"fill": {"color": "#C0C0C0"}, "border": {"color": "#FF0000"}}))
    saved = run.round_trip("plot_fill.xlsx")
    faults = []
    for c in chart_parts(saved):
        area = re.search(r"<c:plotArea>.*</c:plotArea>", c)
        shape = re.search(r"</c:valAx><c:spPr>(.*?)</c:spPr></c:plotArea>", area.group(0)) if area else None
        if not shape or "C0C0C0" not in shape.group(1) or "FF0000" not in shape.group(1):
            faults.append("plot_fill.xlsx: the plot area's fill or line was lost")
    return faults or ([] if chart_parts(saved) else ["plot_fill.xlsx: the chart was lost"])


def column_width_case(run):
    """openpyxl's column width 14 and row height 30 come back as written."""
    path = run.path("widths.xlsx")
    book = openpyxl.Workbook()
    sheet = book.active
    sheet["A1"] = 1
    sheet.column_dimensions["B"].width = 14
    sheet.row_dimensions[2].height = 30
    book.save(path)
    saved = openpyxl.load_workbook(run.round_trip("widths.xlsx")).active
    width, height = saved.column_dimensions["B"].width, saved.row_dimensions[2].height
    faults = [] if width == 14 else [f"widths.xlsx: column width 14 read back as {width}"]
    return faults + ([] if height == 30 else [f"widths.xlsx: row height 30 read back as {height}"])


BAD_POINTS_CHART = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
    '<c:chart><c:plotArea><c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>'
    '<c:ser><c:idx val="0"/><c:order val="0"/><c:val><c:numRef><c:f></c:f><c:numCache><c:ptCount val="4"/>'
    '<c:pt idx="0"><c:v>5</c:v></c:pt><c:pt><c:v>9</c:v></c:pt><c:pt idx="2"><c:v>x</c:v></c:pt>'
    '<c:pt idx="3"><c:v>7</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>'
    '<c:axId val="1"/><c:axId val="2"/></c:barChart>'
    '<c:catAx><c:axId val="1"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:crossAx val="1"/></c:valAx>'
    '</c:plotArea></c:chart></c:chartSpace>')


def bad_cache_points_case(run):
    """A series whose only data is a cache with broken points keeps the good points 5 and 7."""
    path = run.path("bad_points.xlsx")
    column_chart_book(path)
    # Swap xlsxwriter's chart part for one whose cache has a point without idx and one that is text.
    patched = run.path("bad_points_patched.xlsx")
    with zipfile.ZipFile(path) as src, zipfile.ZipFile(patched, "w") as dst:
        for item in src.infolist():
            data = BAD_POINTS_CHART.encode() if item.filename == "xl/charts/chart1.xml" else src.read(item)
            dst.writestr(item, data)
    saved = run.round_trip("bad_points_patched.xlsx")
    points = [re.findall(r"<c:v>([^<]*)</c:v>", c) for c in chart_parts(saved)]
    return [] if points == [["5", "7"]] else [f"bad_points.xlsx: the series' points came back as {points}"]

def drawing_parts(path):
    with zipfile.ZipFile(path) as z:
        return [z.read(n).decode("utf-8") for n in sorted(z.namelist()) if re.fullmatch(r"xl/drawings/drawing\d+\.xml", n)]


def our_pdf(run, saved):
    """Our PDF of the saved package's first sheet, as text (the content streams are not compressed)."""
    pdf = run.path("ours.pdf")
    run.engine([{"method": "file.open", "params": {"path": saved}}, {"method": "file.exportPdf", "params": {"path": pdf}}])
    with open(pdf, "rb") as f:
        return f.read().decode("latin-1")


def transparent_fill_case(run):
    """xlsxwriter's 50 % transparent shape and series fills keep their alpha in the saved package
    and print at half opacity on our PDF page."""
    path = run.path("half.xlsx")
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet()
    sheet.write_column("A1", [1, 2, 3])
    sheet.insert_textbox("C2", "half", {"fill": {"color": "#FF0000", "transparency": 50}})
    chart = book.add_chart({"type": "column"})
    chart.add_series({"values": "=Sheet1!$A$1:$A$3", "fill": {"color": "#00FF00", "transparency": 50}})
    sheet.insert_chart("C10", chart)
    book.close()
    # xlsxwriter 3.0 leaves a text box's transparency out; put in the alpha Excel writes for it.
    patched = run.path("half_shape.xlsx")
    with zipfile.ZipFile(path) as src, zipfile.ZipFile(patched, "w") as dst:
        for item in src.infolist():
            data = src.read(item)
            if item.filename == "xl/drawings/drawing1.xml":
                data = data.replace(b'<a:srgbClr val="FF0000"/>', b'<a:srgbClr val="FF0000"><a:alpha val="50000"/></a:srgbClr>')
            dst.writestr(item, data)
    os.replace(patched, path)
    saved = run.round_trip("half.xlsx")
    faults = []
    half = r'<a:srgbClr val="{}"><a:alpha val="50000"/></a:srgbClr>'
    if not any(re.search(half.format("FF0000"), d) for d in drawing_parts(saved)):
        faults.append("half.xlsx: the shape's 50 % transparent fill was saved without its alpha")
    if not any(re.search(half.format("00FF00"), c) for c in chart_parts(saved)):
        faults.append("half.xlsx: the series' 50 % transparent fill was saved without its alpha")
    pdf = our_pdf(run, saved)
    states = dict(re.findall(r"/(GS\d+) << /ca ([\d.]+) /CA [\d.]+ >>", pdf))
    halves = {name for name, ca in states.items() if abs(float(ca) - 0.5) <= 0.01}
    for what, fill in (("shape", "1 0 0 rg"), ("series", "0 1 0 rg")):
        used = re.findall(r"/(GS\d+) gs\n" + fill, pdf)
        if not any(name in halves for name in used):
            faults.append(f"half.xlsx: our PDF prints the {what}'s fill opaque (states {states}, used {used})")
    return faults


def modifiers_of(xml, val):
    """The modifier elements of each a:schemeClr of the given val, in order."""
    found = re.findall(r'<a:schemeClr val="' + val + r'">(.*?)</a:schemeClr>', xml)
    return [re.findall(r"<a:(\w+)(?: val=\"(-?\d+)\")?/>", inner) for inner in found]


def theme_modifiers_case(run):
    """openpyxl's series fill in accent 2 with alpha, satMod and lumMod stays that schemeClr
    with the same modifiers in the same order."""
    from openpyxl.chart import BarChart, Reference
    from openpyxl.drawing.colors import ColorChoice, SchemeColor
    path = run.path("theme_mods.xlsx")
    book = openpyxl.Workbook()
    sheet = book.active
    for row in (("Q",), (1,), (2,), (3,)):
        sheet.append(row)
    chart = BarChart()
    chart.add_data(Reference(sheet, min_col=1, min_row=1, max_row=4), titles_from_data=True)
    fill = SchemeColor(val="accent2", lumMod=75000, satMod=120000, alpha=50000)
    chart.series[0].graphicalProperties.solidFill = ColorChoice(schemeClr=fill)
    sheet.add_chart(chart, "C2")
    book.save(path)
    wanted = [m for c in chart_parts(path) for m in modifiers_of(c, "accent2")]
    saved = run.round_trip("theme_mods.xlsx")
    got = [m for c in chart_parts(saved) for m in modifiers_of(c, "accent2")]
    if not wanted:
        return ["theme_mods.xlsx: openpyxl wrote no schemeClr accent2"]
    return [] if wanted[0] in got else [f"theme_mods.xlsx: schemeClr accent2 {wanted[0]} saved as {got or 'a fixed colour'}"]


# A freeform line as LibreOffice writes one: a custom path with moveTo and lnTo and no fill.
FREEFORM_DRAWING = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
    '<xdr:twoCellAnchor editAs="absolute"><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>'
    '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>8</xdr:row>'
    '<xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:sp><xdr:nvSpPr><xdr:cNvPr id="1" name="Shape 1"/><xdr:cNvSpPr/>'
    '</xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="609600" y="190500"/><a:ext cx="1828800" cy="1333500"/></a:xfrm>'
    '<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst>'
    '<a:path w="2000" h="1000" fill="none"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="1000" y="1000"/>'
    '</a:lnTo><a:lnTo><a:pt x="2000" y="0"/></a:lnTo></a:path></a:pathLst></a:custGeom><a:noFill/>'
    '<a:ln w="19080"><a:solidFill><a:srgbClr val="3465A4"/></a:solidFill></a:ln></xdr:spPr>'
    '<xdr:style><a:lnRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:lnRef><a:fillRef idx="0"><a:scrgbClr r="0" g="0" '
    'b="0"/></a:fillRef><a:effectRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:effectRef><a:fontRef idx="minor"/>'
    '</xdr:style></xdr:sp><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>')


def freeform_faults(run, name):
    """A freeform line saved by us stays a custGeom path and prints as a path, not a box."""
    saved = run.round_trip(name)
    faults = []
    drawings = "".join(drawing_parts(saved))
    if not re.search(r"<a:custGeom>.*<a:moveTo>.*<a:lnTo>.*</a:custGeom>", drawings):
        faults.append(f"{name}: the freeform line was saved without its custGeom path")
    if "prstGeom" in drawings:
        faults.append(f"{name}: the freeform line was saved with a preset geometry")
    pdf = our_pdf(run, saved)
    if not re.search(r"0\.204 0\.396 0\.643 RG\n[^\n]*\n[-\d. ]+ m [-\d. ]+ l [-\d. ]+ l\s+S", pdf):
        faults.append(f"{name}: our PDF page has no two-segment path in the line's colour")
    return faults


def freeform_line_case(run):
    """A LibreOffice-style freeform line stays a line through our save and on our PDF page;
    where LibreOffice is installed, its own save of that line too."""
    path = run.path("freeform.xlsx")
    book = xlsxwriter.Workbook(path)
    book.add_worksheet().insert_textbox("B2", "stand-in")
    book.close()
    patched = run.path("freeform_line.xlsx")
    with zipfile.ZipFile(path) as src, zipfile.ZipFile(patched, "w") as dst:
        for item in src.infolist():
            dst.writestr(item, FREEFORM_DRAWING.encode() if item.filename == "xl/drawings/drawing1.xml" else src.read(item))
    faults = freeform_faults(run, "freeform_line.xlsx")
    if shutil.which("soffice"):
        shutil.copy(saved_by_libreoffice(run.folder, "freeform_line.xlsx"), run.path("lo_freeform_line.xlsx"))
        faults += freeform_faults(run, "lo_freeform_line.xlsx")
    else:
        print("freeform_line_case: LibreOffice's own save skipped, soffice is not installed")
    return faults


CASES = [
    new_chart_style_case,
    written_style_case,
    plot_area_fill_case,
    column_width_case,
    bad_cache_points_case,
    transparent_fill_case,
    theme_modifiers_case,
    freeform_line_case,
    oracle_case,
]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    chosen = set(sys.argv[2:])
    faults, skipped = [], 0
    for case in CASES:
        if chosen and case.__name__ not in chosen:
            continue
        with tempfile.TemporaryDirectory() as folder:
            try:
                found = case(Run(build, folder))
            except Skip as why:
                print(f"{case.__name__}: skipped, {why}")
                skipped += 1
                continue
            except (AssertionError, subprocess.CalledProcessError, OSError, KeyError, ValueError) as e:
                found = [f"{case.__name__}: {e}"]
        print(f"{case.__name__}: {'ok' if not found else 'FAILED'}")
        faults += found
    for fault in faults:
        print(fault)
    print(f"{len(faults)} differences, {skipped} cases skipped")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
