#!/usr/bin/env python3
"""sort_peer_times.py [ROWS]: LibreOffice's times for sorting and for dropping duplicate
rows on the data of bench/engine/sort_bench.cpp, for comparison with bench_engine:
a header over ROWS rows (default 1,000,000) of five scattered numbers sorted by column C, and
ROWS rows of three key columns repeating every 300,000 rows copied without
duplicates (its standard filter with "no duplications"; it has no command that
removes rows in place). Runs `soffice --headless` with a Basic macro in a
throwaway profile and prints milliseconds. By hand only; needs LibreOffice."""

import os
import sys
import tempfile

from soffice_basic import peer_sub, run_sub

MACRO = peer_sub("SortBench", r'''
  doc = OpenCsv(Environ("PEER_NUMBERS"))
  rng = doc.Sheets.getByIndex(0).getCellRangeByName("A1:E" & Environ("PEER_LAST_ROW"))
  Dim keys(0) As Object
  keys(0) = SortField(2, False)
  Dim desc(1) As New com.sun.star.beans.PropertyValue
  desc(0).Name = "SortFields" : desc(0).Value = keys
  desc(1).Name = "ContainsHeader" : desc(1).Value = True
  t = GetSystemTicks()
  rng.sort(desc)
  Print #out, "sort_one_number_ms " & (GetSystemTicks() - t)
  doc.close(True)
  doc = OpenCsv(Environ("PEER_REPEATS"))
  sheet = doc.Sheets.getByIndex(0)
  rng = sheet.getCellRangeByName("A1:C" & Environ("PEER_ROWS"))
  f = rng.createFilterDescriptor(True)
  f.ContainsHeader = False
  f.SkipDuplicates = True
  f.CopyOutputData = True
  f.OutputPosition = sheet.getCellRangeByName("E1").getCellAddress()
  t = GetSystemTicks()
  rng.filter(f)
  Print #out, "unique_copy_ms " & (GetSystemTicks() - t)
  doc.close(True)
''')


def lcg(seed):
    seed = (seed * 6364136223846793005 + 1442695040888963407) % (1 << 64)
    return seed, seed >> 33


def write_numbers(path, rows=1_000_000, cols=5):
    """The rows of numbers() in sort_bench.cpp, from the same generator."""
    seed = 7
    with open(path, "w", encoding="utf-8") as f:
        f.write(",".join(f"H{c}" for c in range(cols)) + "\n")
        for _ in range(rows):
            cells = []
            for _ in range(cols):
                seed, n = lcg(seed)
                cells.append(repr((n % 1_000_000) / 10.0))
            f.write(",".join(cells) + "\n")


def write_repeats(path, rows=1_000_000):
    """The rows of repeats() in sort_bench.cpp."""
    with open(path, "w", encoding="utf-8") as f:
        for row in range(rows):
            k = row % 300_000
            f.write(f"Name {k % 1000},{k // 1000},{k % 7}\n")


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    with tempfile.TemporaryDirectory() as folder:
        numbers = os.path.join(folder, "numbers.csv")
        repeats = os.path.join(folder, "repeats.csv")
        write_numbers(numbers, rows)
        write_repeats(repeats, rows)
        out = os.path.join(folder, "times.txt")
        run_sub(folder, MACRO, "SortBench",
                {"PEER_NUMBERS": numbers, "PEER_REPEATS": repeats, "PEER_OUT": out, "PEER_LAST_ROW": str(rows + 1),
                 "PEER_ROWS": str(rows)})
        with open(out, encoding="utf-8") as f:
            sys.stdout.write(f.read())


if __name__ == "__main__":
    main()
