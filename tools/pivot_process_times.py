#!/usr/bin/env python3
"""pivot_process_times.py ENGINE_RUN BENCH_ENGINE: one pivot table over the
1,000,000-row CSV of bench/engine/pivot_bench.cpp (Region, City, Date, Units,
Amount), as whole processes. BENCH_ENGINE writes the CSV (ORLITH_PIVOT_CSV);
ENGINE_RUN opens it, creates the pivot table (rows Region and City, columns
Date by months, Sum of Amount and Average of Units) and refreshes it under GNU
time; then LibreOffice builds the same DataPilot table on the same CSV, timed
inside its Basic macro. Prints seconds and peak memory. By hand only, outside
ctest; needs the time package and LibreOffice."""

import json
import os
import re
import subprocess
import sys
import tempfile
import time

from soffice_basic import peer_sub, run_sub

MACRO = peer_sub("PivotBench", r'''
  start = GetSystemTicks()
  doc = OpenCsv(Environ("PEER_CSV"))
  Print #out, "open_ms " & (GetSystemTicks() - start)
  data = doc.Sheets.getByIndex(0)
  rng = data.getCellRangeByName("A1:E" & Environ("PEER_LAST_ROW"))
  doc.Sheets.insertNewByName("Pivot", 0)
  tables = doc.Sheets.getByName("Pivot").getDataPilotTables()
  t = GetSystemTicks()
  desc = tables.createDataPilotDescriptor()
  desc.setSourceRange(rng.getRangeAddress())
  fields = desc.getDataPilotFields()
  fields.getByIndex(0).Orientation = com.sun.star.sheet.DataPilotFieldOrientation.ROW
  fields.getByIndex(1).Orientation = com.sun.star.sheet.DataPilotFieldOrientation.ROW
  fields.getByIndex(2).Orientation = com.sun.star.sheet.DataPilotFieldOrientation.COLUMN
  amount = fields.getByIndex(4)
  amount.Orientation = com.sun.star.sheet.DataPilotFieldOrientation.DATA
  amount.Function = com.sun.star.sheet.GeneralFunction.SUM
  units = fields.getByIndex(3)
  units.Orientation = com.sun.star.sheet.DataPilotFieldOrientation.DATA
  units.Function = com.sun.star.sheet.GeneralFunction.AVERAGE
  tables.insertNewByName("PivotTable1", doc.Sheets.getByName("Pivot").getCellRangeByName("A3").getCellAddress(), desc)
  dp = tables.getByName("PivotTable1")
  Dim info As New com.sun.star.sheet.DataPilotFieldGroupInfo
  info.HasAutoStart = True
  info.HasAutoEnd = True
  info.HasDateValues = True
  info.GroupBy = com.sun.star.sheet.DataPilotFieldGroupBy.MONTHS
  dp.getDataPilotFields().getByName("Date").createDateGroup(info)
  Print #out, "pivot_ms " & (GetSystemTicks() - t)
  t = GetSystemTicks()
  dp.refresh()
  Print #out, "refresh_ms " & (GetSystemTicks() - t)
  Print #out, "total_ms " & (GetSystemTicks() - start)
  Print #out, "range " & dp.getOutputRange().EndRow + 1 & " rows " & dp.getOutputRange().EndColumn + 1 & " columns"
  doc.close(True)
''')


def ours(engine_run, csv_path, folder):
    requests = [
        {"id": 1, "method": "file.open", "params": {"path": csv_path}},
        {"id": 2, "method": "insert.pivotTable",
         "params": {"source": "A:E", "rows": ["Region", "City"], "columns": [{"field": "Date", "group": "months"}],
                    "values": ["Amount", {"field": "Units", "func": "average"}]}},
        {"id": 3, "method": "pivot.refresh"},
    ]
    script = os.path.join(folder, "pivot.jsonl")
    with open(script, "w", encoding="utf-8") as f:
        f.write("".join(json.dumps(r) + "\n" for r in requests))
    with open(script, "rb") as f:
        run = subprocess.run(["/usr/bin/time", "-v", engine_run], stdin=f, capture_output=True, check=True)
    for line in run.stdout.decode().splitlines():
        reply = json.loads(line)
        if not reply.get("ok"):
            sys.exit(f"engine_run: {reply}")
    print("ours:", run.stdout.decode().splitlines()[1])
    report = run.stderr.decode()
    for key in ("Elapsed (wall clock) time", "Maximum resident set size"):
        print(f"  {key}: {re.search(re.escape(key) + r'.*?: (.*)', report).group(1)}")


def main():
    engine_run, bench_engine = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        csv_path = os.path.join(folder, "sales.csv")
        subprocess.run([bench_engine, "--benchmark_filter=write_pivot_csv"], check=True, capture_output=True,
                       env=dict(os.environ, ORLITH_PIVOT_CSV=csv_path))
        ours(engine_run, csv_path, folder)
        out = os.path.join(folder, "times.txt")
        start = time.monotonic()
        run_sub(folder, MACRO, "PivotBench", {"PEER_CSV": csv_path, "PEER_OUT": out, "PEER_LAST_ROW": "1000001"})
        print(f"LibreOffice (soffice run {time.monotonic() - start:.1f} s, start-up included):")
        with open(out, encoding="utf-8") as f:
            sys.stdout.write("".join("  " + line for line in f))


if __name__ == "__main__":
    main()
