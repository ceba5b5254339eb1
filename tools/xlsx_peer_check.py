#!/usr/bin/python3
"""Hand-run check of the package writer against two other programs: the writer's
oracle test keeps its packages in a folder, LibreOffice (headless, --convert-to csv)
and Gnumeric (ssconvert) turn each first sheet into CSV, and the values are compared
with the cached values openpyxl reads, numbers numerically. The pivot tables of
pivots.xlsx go through LibreOffice too: saved again as a package, our reader must find
the same definitions, and the report sheet as CSV shows the report LibreOffice laid
out when it refreshed the caches on load. The drawings of drawings.xlsx go through
LibreOffice both ways: saved again as a package, our reader must find the same chart
kinds, series references, pictures and shapes in the same stacking order; printed as PDF, the chart titles must
show in its text. The list validation and margins of features.xlsx go through
LibreOffice and back: a list of items must stay a list of the same texts.

    tools/xlsx_peer_check.py BUILD_DIR
"""

import csv
import json
import math
import os
import re
import subprocess
import sys
import tempfile

import openpyxl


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


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, ORLITH_KEEP_XLSX=folder)
        subprocess.run([os.path.join(build, "libs/xlsx/orlith_xlsx_tests"), "--gtest_filter=WriterOracle*"],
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
        faults += pivot_check(build, folder)
        faults += drawing_check(build, folder)
        faults += features_check(folder)
        for fault in faults:
            print(fault)
        print(f"{len(books)} packages, {len(faults)} differences")
        return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
