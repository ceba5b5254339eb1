#!/usr/bin/env python3
"""autofilter_peer_times.py [ROWS]: LibreOffice's AutoFilter times on the data of
bench/engine/filter_bench.cpp (a header over ROWS rows, default 1,000,000: region,
row number, scattered amount, code, quantity), for comparison with bench_engine.
Runs `soffice --headless` with a Basic macro in a throwaway profile and prints
the milliseconds of a two-value filter on column A, of clearing it, and of a
top-10 filter on column C. By hand only; needs LibreOffice."""

import os
import sys
import tempfile

from soffice_basic import run_sub

MACRO = r'''
Function TopField(col As Integer, n As Double) As Object
  Dim f As New com.sun.star.sheet.TableFilterField3
  f.Connection = com.sun.star.sheet.FilterConnection.AND
  f.Field = col
  f.Operator = com.sun.star.sheet.FilterOperator2.TOP_VALUES
  Dim vals(0) As Object
  v = CreateUnoStruct("com.sun.star.sheet.FilterFieldValue")
  v.NumericValue = n
  vals(0) = v
  f.Values = vals
  TopField = f
End Function

Sub FilterBench
  out = FreeFile
  Open Environ("PEER_OUT") For Output As #out
  doc = OpenCsv(Environ("PEER_CSV"))
  sheet = doc.Sheets.getByIndex(0)
  rng = sheet.getCellRangeByName("A1:E" & Environ("PEER_LAST_ROW"))
  doc.DatabaseRanges.addNewByName("bench", rng.getRangeAddress())
  doc.DatabaseRanges.getByName("bench").AutoFilter = True
  Dim half(1) As Object
  half(0) = ValueField(0, "East", com.sun.star.sheet.FilterConnection.AND)
  half(1) = ValueField(0, "West", com.sun.star.sheet.FilterConnection.OR)
  t = GetSystemTicks()
  RunFilter(rng, half)
  Print #out, "values_half_ms " & (GetSystemTicks() - t)
  t = GetSystemTicks()
  RunFilter(rng, Array())
  Print #out, "clear_ms " & (GetSystemTicks() - t)
  Dim top(0) As Object
  top(0) = TopField(2, 10)
  t = GetSystemTicks()
  RunFilter(rng, top)
  Print #out, "top10_ms " & (GetSystemTicks() - t)
  Close #out
  doc.close(True)
End Sub
'''


def write_rows(path, rows):
    """The rows of filter_bench.cpp, from the same generator."""
    regions = ["East", "North", "West", "South"]
    seed = 42
    with open(path, "w", encoding="utf-8") as f:
        f.write("Region,Id,Amount,Code,Qty\n")
        for row in range(1, rows + 1):
            seed = (seed * 6364136223846793005 + 1442695040888963407) % (1 << 64)
            f.write(f"{regions[row % 4]},{row},{(seed >> 40) / 100.0!r},C{row % 1000},{row % 50}\n")


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    with tempfile.TemporaryDirectory() as folder:
        csv_path = os.path.join(folder, "data.csv")
        write_rows(csv_path, rows)
        out = os.path.join(folder, "times.txt")
        run_sub(folder, MACRO, "FilterBench", {"PEER_CSV": csv_path, "PEER_OUT": out, "PEER_LAST_ROW": str(rows + 1)})
        with open(out, encoding="utf-8") as f:
            sys.stdout.write(f.read())


if __name__ == "__main__":
    main()
