#!/usr/bin/python3
"""check_samples_openpyxl.py ENGINE_RUN: saves each sample workbook as .xlsx
through ENGINE_RUN and reads it back with openpyxl (Debian's python3-openpyxl),
checking what another reader should find: the sheet, tables, conditional-format
ranges, frozen pane and chart count. Not part of CI; prints one line per sample."""

import json
import os
import subprocess
import sys
import tempfile

import openpyxl

EXPECTED = {
    "grades": {"sheet": "Grades", "tables": {"Grades": "A1:G9"}, "rules": ["F2:F9", "G2:G9"],
               "pane": None, "charts": 0},
    "budget": {"sheet": "Budget", "tables": {}, "rules": ["E5:E14", "F5:F14"], "pane": "A5", "charts": 1},
    "sales": {"sheet": "Sales", "tables": {"Sales": "B4:I11"}, "rules": ["G5:G10", "H5:H10"],
              "pane": None, "charts": 2},
}


def save_samples(tool, folder):
    requests = []
    for i, name in enumerate(EXPECTED):
        requests.append({"id": 2 * i + 1, "method": "file.new", "params": {"sample": name}})
        requests.append({"id": 2 * i + 2, "method": "file.saveAs",
                         "params": {"path": os.path.join(folder, name + ".xlsx")}})
    text = "".join(json.dumps(r) + "\n" for r in requests)
    run = subprocess.run([tool], input=text.encode(), capture_output=True, timeout=120, cwd=folder)
    replies = [json.loads(line) for line in run.stdout.decode().splitlines()]
    return [r for r in replies if not r.get("ok")]


def problems(path, want):
    book = openpyxl.load_workbook(path)
    found = []
    if book.sheetnames != [want["sheet"]]:
        found.append(f"sheets {book.sheetnames}")
    sheet = book[book.sheetnames[0]]
    tables = {name: sheet.tables[name].ref for name in sheet.tables}
    if tables != want["tables"]:
        found.append(f"tables {tables}")
    rules = sorted(str(rng.sqref) for rng in sheet.conditional_formatting)
    if rules != want["rules"]:
        found.append(f"rule ranges {rules}")
    if sheet.freeze_panes != want["pane"]:
        found.append(f"frozen pane {sheet.freeze_panes}")
    if len(sheet._charts) != want["charts"]:
        found.append(f"{len(sheet._charts)} charts")
    return found


def main():
    tool = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        failed = save_samples(tool, folder)
        if failed:
            print(f"engine_run failures: {failed}")
            return 1
        bad = 0
        for name, want in EXPECTED.items():
            found = problems(os.path.join(folder, name + ".xlsx"), want)
            print(f"{name}: {'ok' if not found else '; '.join(found)}")
            bad += bool(found)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
