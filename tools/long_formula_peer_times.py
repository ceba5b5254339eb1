#!/usr/bin/env python3
"""long_formula_peer_times.py [CHARS] [ROUNDS] [BENCH]: one edit of the input under
10,000 long formulas, LibreOffice beside bench_calc's BM_EditInputOfLongFormulas,
alternated run by run, with our edit of the same sheet at 4,000 characters (formulas
that keep their trees) in each round as the measure per character. The sheet is the benchmark's: A1 = 1 and B2:B10001 each
"A1*r+A1*1+A1*2+…" up to CHARS characters (default 5,000). LibreOffice's side fills
the sheet with a Basic macro in a throwaway profile, calculates it, then times three
changes of A1 each followed by `calculate()`; ours is the benchmark's edit. Prints
every run's milliseconds, the medians and their ratios. BENCH is the bench_calc
binary (default build/bench/bench_calc). By hand only; needs LibreOffice."""

import json
import os
import statistics
import subprocess
import sys
import tempfile

from soffice_basic import peer_sub, run_sub

ROWS = 10_000
EDITS = 3
TREE_CHARS = 4_000

MACRO = peer_sub("LongFormulaBench", r'''
  doc = NewHiddenCalc()
  sheet = doc.Sheets.getByIndex(0)
  rows = CLng(Environ("PEER_ROWS"))
  Dim texts(rows - 1)
  inp = FreeFile
  Open Environ("PEER_FORMULAS") For Input As #inp
  For r = 0 To rows - 1
    Line Input #inp, line
    texts(r) = Array(line)
  Next r
  Close #inp
  input_cell = sheet.getCellRangeByName("A1")
  input_cell.setValue(1)
  sheet.getCellRangeByName("B2:B" & (rows + 1)).setFormulaArray(texts)
  doc.calculateAll()
  For edit = 1 To CInt(Environ("PEER_EDITS"))
    t = GetSystemTicks()
    input_cell.setValue(edit + 1)
    doc.calculate()
    Print #out, "edit_ms " & (GetSystemTicks() - t)
  Next edit
  Print #out, "check " & sheet.getCellRangeByName("B10001").getValue()
  doc.close(True)
''')


def formula_text(row, chars):
    """The text of the benchmark's formula in the row `row` below A1."""
    text = f"A1*{row}"
    term = 1
    while len(text) < chars:
        text += f"+A1*{term}"
        term += 1
    return text


def sum_of_factors(row, chars):
    """What the formula of `row` gives with 1 in A1."""
    return sum(int(term.split("*")[1]) for term in formula_text(row, chars).split("+"))


def peer_edits(folder, formulas, chars):
    out = os.path.join(folder, "times.txt")
    run_sub(folder, MACRO, "LongFormulaBench",
            {"PEER_FORMULAS": formulas, "PEER_OUT": out, "PEER_ROWS": str(ROWS), "PEER_EDITS": str(EDITS)})
    with open(out, encoding="utf-8") as f:
        lines = f.read().split("\n")
    errors = [line for line in lines if line.startswith("error")]
    if errors:
        sys.exit("LibreOffice: " + errors[0])
    # Each formula is A1 times a whole number: the last one's value shows it was read whole.
    check = next(float(line.split()[1]) for line in lines if line.startswith("check"))
    if check != (EDITS + 1) * sum_of_factors(ROWS - 1, chars):
        sys.exit(f"LibreOffice: B10001 is {check}, not the formula's value")
    return [float(line.split()[1]) for line in lines if line.startswith("edit_ms")]


def our_edit(bench, chars):
    run = subprocess.run([bench, f"--benchmark_filter=BM_EditInputOfLongFormulas/{chars}$",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True, timeout=1200)
    return json.loads(run.stdout)["benchmarks"][0]["real_time"]


def main():
    chars = int(sys.argv[1]) if len(sys.argv) > 1 else 5_000
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    bench = sys.argv[3] if len(sys.argv) > 3 else "build/bench/bench_calc"
    ours, with_trees, theirs = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        formulas = os.path.join(folder, "formulas.txt")
        with open(formulas, "w", encoding="utf-8") as f:
            for row in range(ROWS):
                f.write("=" + formula_text(row, chars) + "\n")
        for n in range(rounds):
            ours.append(our_edit(bench, chars))
            with_trees.append(our_edit(bench, TREE_CHARS))
            run_folder = os.path.join(folder, f"run{n}")
            os.mkdir(run_folder)
            edits = peer_edits(run_folder, formulas, chars)
            theirs.extend(edits)
            print(f"round {n + 1}: ours {ours[-1]:.0f} ms, ours at {TREE_CHARS} characters {with_trees[-1]:.0f} ms, "
                  "LibreOffice " + ", ".join(f"{e:.0f}" for e in edits) + " ms")
    mine, trees, peer = statistics.median(ours), statistics.median(with_trees), statistics.median(theirs)
    print(f"median ours {mine:.0f} ms, LibreOffice {peer:.0f} ms, ratio {mine / peer:.3f}")
    print(f"ours at {chars} over ours at {TREE_CHARS} characters {mine / trees:.2f}, "
          f"per character {mine / trees / (chars / TREE_CHARS):.2f}")


if __name__ == "__main__":
    main()
