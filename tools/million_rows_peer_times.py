#!/usr/bin/env python3
"""million_rows_peer_times.py [ROWS]: LibreOffice's times for the data commands on
the rows of bench/engine/million_rows.cpp (a header over ROWS rows, default
1,000,000: Key K000-K099, Amount, Id), for comparison with bench_engine's
data_commands_bench.cpp. Prints the milliseconds of opening the CSV, sorting by
Key ascending then Amount descending, an AutoFilter of Key in {K007, K042} and
clearing it (keys scattered), and a Sum subtotal of Amount at each change of Key
(keys in runs of 10,000). By hand only; needs LibreOffice."""

import os
import sys
import tempfile

from soffice_basic import peer_sub, run_sub

MACRO = peer_sub("MillionRowsBench", r'''
  last = Environ("PEER_LAST_ROW")

  t = GetSystemTicks()
  doc = OpenCsv(Environ("PEER_SCATTERED"))
  Print #out, "open_csv_ms " & (GetSystemTicks() - t)
  rng = doc.Sheets.getByIndex(0).getCellRangeByName("A1:C" & last)
  Dim keys(1) As Object
  keys(0) = SortField(0, False)
  keys(1) = SortField(1, True)
  Dim desc(1) As New com.sun.star.beans.PropertyValue
  desc(0).Name = "SortFields" : desc(0).Value = keys
  desc(1).Name = "ContainsHeader" : desc(1).Value = True
  t = GetSystemTicks()
  rng.sort(desc)
  Print #out, "sort_key_asc_amount_desc_ms " & (GetSystemTicks() - t)
  doc.close(True)

  doc = OpenCsv(Environ("PEER_SCATTERED"))
  rng = doc.Sheets.getByIndex(0).getCellRangeByName("A1:C" & last)
  doc.DatabaseRanges.addNewByName("bench", rng.getRangeAddress())
  doc.DatabaseRanges.getByName("bench").AutoFilter = True
  Dim two(1) As Object
  two(0) = ValueField(0, "K007", com.sun.star.sheet.FilterConnection.AND)
  two(1) = ValueField(0, "K042", com.sun.star.sheet.FilterConnection.OR)
  t = GetSystemTicks()
  RunFilter(rng, two)
  Print #out, "autofilter_two_keys_ms " & (GetSystemTicks() - t)
  t = GetSystemTicks()
  RunFilter(rng, Array())
  Print #out, "autofilter_clear_ms " & (GetSystemTicks() - t)
  doc.close(True)

  doc = OpenCsv(Environ("PEER_GROUPED"))
  rng = doc.Sheets.getByIndex(0).getCellRangeByName("A1:C" & last)
  sub_desc = rng.createSubTotalDescriptor(True)
  Dim cols(0) As New com.sun.star.sheet.SubTotalColumn
  cols(0).Column = 1
  cols(0).Function = com.sun.star.sheet.GeneralFunction.SUM
  sub_desc.addNew(cols, 0)
  t = GetSystemTicks()
  rng.applySubTotals(sub_desc, True)
  Print #out, "subtotal_100_groups_ms " & (GetSystemTicks() - t)
  doc.close(True)
''')


def write_rows(path, rows, grouped):
    """The rows of million_rows() and million_rows_csv(), from the same generator."""
    seed = 221
    with open(path, "w", encoding="utf-8") as f:
        f.write("Key,Amount,Id\n")
        for row in range(1, rows + 1):
            seed = (seed * 6364136223846793005 + 1442695040888963407) % (1 << 64)
            bits = seed >> 33
            key = (row - 1) // 10_000 % 100 if grouped else bits % 100
            cents = (bits >> 7) % 10_000_000
            f.write(f"K0{key:02d},{cents // 100}.{cents % 100:02d},{row}\n")


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    with tempfile.TemporaryDirectory() as folder:
        scattered = os.path.join(folder, "scattered.csv")
        grouped = os.path.join(folder, "grouped.csv")
        write_rows(scattered, rows, grouped=False)
        write_rows(grouped, rows, grouped=True)
        out = os.path.join(folder, "times.txt")
        run_sub(folder, MACRO, "MillionRowsBench",
                {"PEER_SCATTERED": scattered, "PEER_GROUPED": grouped, "PEER_OUT": out,
                 "PEER_LAST_ROW": str(rows + 1)})
        with open(out, encoding="utf-8") as f:
            sys.stdout.write(f.read())


if __name__ == "__main__":
    main()
