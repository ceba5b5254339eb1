#!/usr/bin/env python3
"""subtotal_peer_times.py [GROUPS]: LibreOffice's Subtotals on the data of
bench/engine/outline_bench.cpp (a header over GROUPS runs of ten rows, default
1,000: key K0, K1, ... and the row number), for comparison with bench_engine.
Prints the milliseconds of one sum subtotal grouped by column A over column B.
By hand only; needs LibreOffice."""

import os
import sys
import tempfile

from soffice_basic import run_sub

MACRO = r'''
Sub SubtotalBench
  out = FreeFile
  Open Environ("PEER_OUT") For Output As #out
  doc = OpenCsv(Environ("PEER_CSV"))
  rng = doc.Sheets.getByIndex(0).getCellRangeByName("A1:B" & Environ("PEER_LAST_ROW"))
  desc = rng.createSubTotalDescriptor(True)
  Dim cols(0) As New com.sun.star.sheet.SubTotalColumn
  cols(0).Column = 1
  cols(0).Function = com.sun.star.sheet.GeneralFunction.SUM
  desc.addNew(cols, 0)
  t = GetSystemTicks()
  rng.applySubTotals(desc, True)
  Print #out, "subtotal_ms " & (GetSystemTicks() - t)
  Close #out
  doc.close(True)
End Sub
'''


def main():
    groups = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000
    with tempfile.TemporaryDirectory() as folder:
        csv_path = os.path.join(folder, "data.csv")
        with open(csv_path, "w", encoding="utf-8") as f:
            f.write("Key,Amount\n")
            for row in range(1, groups * 10 + 1):
                f.write(f"K{(row - 1) // 10},{row}\n")
        out = os.path.join(folder, "times.txt")
        run_sub(folder, MACRO, "SubtotalBench",
                {"PEER_CSV": csv_path, "PEER_OUT": out, "PEER_LAST_ROW": str(groups * 10 + 1)})
        with open(out, encoding="utf-8") as f:
            sys.stdout.write(f.read())


if __name__ == "__main__":
    main()
