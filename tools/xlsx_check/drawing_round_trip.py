#!/usr/bin/env python3
"""Saves a workbook with drawings through xlsx_check --save and checks that the saved
package reads back with the same charts, pictures and shapes.

    drawing_round_trip.py XLSX_CHECK_EXECUTABLE WORKBOOK

Both reads come from this program's reader, so the objects are already in the form
reading gives them; ids differ (they count from 1 per read) and theme colours come back
as the RGB colours they stood for."""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

KINDS = ("charts", "images", "shapes")


def drawings(check, path):
    done = subprocess.run([check, str(path)], capture_output=True, text=True, check=True)
    book = json.loads(done.stdout)
    return book["theme"]["colors"], [{kind: sheet[kind] for kind in KINDS} for sheet in book["sheets"]]


def folded(value, palette):
    """The objects without ids, untinted theme colours as their RGB values."""
    if isinstance(value, dict):
        if "Theme" in value:
            index, tint = value["Theme"]
            if tint != 0:
                sys.exit(f"a tinted theme colour {value} needs the tint rule, which this check does not have")
            return {"Rgb": palette[index] if index < len(palette) else 0}
        return {key: folded(item, palette) for key, item in value.items() if key != "id"}
    if isinstance(value, list):
        return [folded(item, palette) for item in value]
    return value


def main():
    check, source = sys.argv[1], Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as folder:
        saved = Path(folder) / "saved.xlsx"
        subprocess.run([check, "--save", str(saved), str(source)], capture_output=True, check=True)
        palette, before = drawings(check, source)
        _, after = drawings(check, saved)
    if not any(sheet[kind] for sheet in before for kind in KINDS):
        sys.exit(f"{source} holds no drawing objects")
    before, after = folded(before, palette), folded(after, palette)
    if before != after:
        print(json.dumps({"before": before, "after": after}, indent=1))
        sys.exit("the saved drawing objects differ")


if __name__ == "__main__":
    main()
