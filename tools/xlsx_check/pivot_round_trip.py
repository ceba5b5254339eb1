#!/usr/bin/env python3
"""Saves a workbook with pivot tables through xlsx_check --save and checks that the
saved package reads back with the same pivot tables.

    pivot_round_trip.py XLSX_CHECK_EXECUTABLE WORKBOOK

Both reads come from this program's reader, so ids, default names, sources and report
ranges are already in the form reading gives them; the one fold left is that a value
format of "General" reads back as no format."""
import json
import subprocess
import sys
import tempfile
from pathlib import Path


def pivots(check, path):
    done = subprocess.run([check, str(path)], capture_output=True, text=True, check=True)
    sheets = json.loads(done.stdout)["sheets"]
    return [sheet["pivots"] for sheet in sheets]


def folded(tables):
    for sheet in tables:
        for table in sheet:
            for value in table["values"]:
                if value["number_format"] == "General":
                    value["number_format"] = None
    return tables


def main():
    check, source = sys.argv[1], Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as folder:
        saved = Path(folder) / "saved.xlsx"
        subprocess.run([check, "--save", str(saved), str(source)], capture_output=True, check=True)
        before = folded(pivots(check, source))
        after = pivots(check, saved)
    if not any(before):
        sys.exit(f"{source} holds no pivot table")
    if before != after:
        print(json.dumps({"before": before, "after": after}, indent=1))
        sys.exit("the saved pivot tables differ")


if __name__ == "__main__":
    main()
