#!/usr/bin/env python3
"""validation_peer_times.py [ROWS]: LibreOffice's times for marking invalid data on the
sheets of bench/engine/validation_bench.cpp, for comparison with bench_engine: ROWS
numbers (default 100,000, row % 15) under a whole-number rule between 1 and 10, and
ROWS texts (one in ten unlisted) under a list rule of 1,000 items, each on its own
sheet. Times the sheet's showInvalid (Tools > Detective > Mark Invalid Data) through
`soffice --headless` with a Basic macro in a throwaway profile and prints
milliseconds. By hand only; needs LibreOffice."""

import os
import sys
import tempfile

from soffice_basic import peer_sub, run_sub

MACRO = peer_sub("ValidationBench", r'''
  doc = NewHiddenCalc()
  n = CLng(Environ("PEER_ROWS"))
  Dim numbers(n - 1) As Variant
  Dim texts(n - 1) As Variant
  For i = 0 To n - 1
    numbers(i) = Array(CDbl(i Mod 15))
    If i Mod 10 = 0 Then
      texts(i) = Array("other" & (i Mod 1000))
    Else
      texts(i) = Array("ITEM" & (i Mod 1000))
    End If
  Next
  items = ""
  For i = 0 To 999
    If i > 0 Then items = items & ";"
    items = items & """item" & i & """"
  Next

  sheet = doc.Sheets.getByIndex(0)
  rng = sheet.getCellRangeByName("A1:A" & n)
  rng.setDataArray(numbers)
  v = rng.Validation
  v.Type = com.sun.star.sheet.ValidationType.WHOLE
  v.setOperator(com.sun.star.sheet.ConditionOperator.BETWEEN)
  v.setFormula1("1")
  v.setFormula2("10")
  v.ShowErrorMessage = True
  rng.Validation = v
  t = GetSystemTicks()
  sheet.showInvalid()
  Print #out, "circle_whole_ms " & (GetSystemTicks() - t)

  doc.Sheets.insertNewByName("Lists", 1)
  lists = doc.Sheets.getByName("Lists")
  rng = lists.getCellRangeByName("A1:A" & n)
  rng.setDataArray(texts)
  w = rng.Validation
  w.Type = com.sun.star.sheet.ValidationType.LIST
  w.setFormula1(items)
  w.ShowErrorMessage = True
  rng.Validation = w
  t = GetSystemTicks()
  lists.showInvalid()
  Print #out, "circle_list_ms " & (GetSystemTicks() - t)
  doc.close(True)
''')


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 100_000
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "times.txt")
        run_sub(folder, MACRO, "ValidationBench", {"PEER_OUT": out, "PEER_ROWS": str(rows)})
        with open(out, encoding="utf-8") as f:
            sys.stdout.write(f.read())


if __name__ == "__main__":
    main()
