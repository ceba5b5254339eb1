"""Gnumeric as the outside check of worksheet functions: a sheet of formulas goes into
a CSV, `ssconvert --recalc` computes it, and the first column comes back as CSV cell
texts. Shared by the *_golden.py scripts; needs the gnumeric package (installed by hand,
never by CI)."""

import csv
import json
import os
import subprocess
import tempfile


def formula_arg(a):
    """A literal argument as formula text."""
    if isinstance(a, bool):
        return "TRUE" if a else "FALSE"
    if isinstance(a, str):
        return '"' + a.replace('"', '""') + '"'
    return repr(a)


def golden_arg(a):
    """The same argument in a golden file: a number, a text or a boolean."""
    return a if isinstance(a, (bool, str)) else float(a)


def golden_line(row):
    """A row of a golden file (libs/functions/tests/golden_file.h): one JSON object."""
    return json.dumps(row, ensure_ascii=False)


def formula(fn, args, arg_text=formula_arg):
    return f"={fn}({','.join(arg_text(a) for a in args)})"


def recalc_sheet(rows):
    """The first column of the recalculated sheet, one text per row."""
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "in.csv")
        result = os.path.join(tmp, "out.csv")
        with open(source, "w", newline="") as f:
            csv.writer(f, quoting=csv.QUOTE_ALL).writerows(rows)
        env = dict(os.environ, LC_ALL="C.UTF-8")
        subprocess.run(["ssconvert", "--recalc", source, result], check=True, capture_output=True, env=env)
        with open(result, newline="") as f:
            values = [r[0] if r else "" for r in csv.reader(f)]
    return values[:len(rows)] + [""] * (len(rows) - len(values))  # trailing empty texts leave no lines


def recalc(formulas):
    """Gnumeric's results of the formulas, one CSV cell text each."""
    return recalc_sheet([[f] for f in formulas])
