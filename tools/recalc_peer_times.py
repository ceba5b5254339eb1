#!/usr/bin/python3
"""recalc_peer_times.py ENGINE_RUN [ROWS] [RUNS]: recalculation as whole processes,
ours (ENGINE_RUN) against LibreOffice headless, alternated run by run (RUNS each,
default 3), on two workbooks written here with xlsxwriter:

  windows  600,000 formulas =SUM(A{r}:A{r+99}) down column B over whole numbers;
           one process opens the file and computes every formula (ours computes on
           opening, LibreOffice runs calculateAll after loading) and exits.
  full     ROWS rows (default 1,000,000: 4 M formulas) of a number and =A*2, =B+A,
           =SUM(A:C) and a running total of A, the shape of formulas_400k.xlsx;
           after opening, one full recalculation: our formulas.calculateNow
           against LibreOffice's calculateAll, each timed inside its process.

Prints each run's seconds and the medians with their ratio. By hand only, outside
ctest; needs xlsxwriter and LibreOffice."""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import xlsxwriter

from soffice_basic import install_macro, peer_sub, run_installed

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "xlsx"))
import make_workbooks  # noqa: E402  (formulas_400k.xlsx's writer, at any number of rows)

WINDOWS, HEIGHT = 600_000, 100

MACRO = peer_sub("RecalcBench", r'''
  Dim a(0) As New com.sun.star.beans.PropertyValue
  a(0).Name = "Hidden" : a(0).Value = True
  t = GetSystemTicks()
  doc = StarDesktop.loadComponentFromURL(ConvertToURL(Environ("PEER_BOOK")), "_blank", 0, a)
  Print #out, "open_ms " & (GetSystemTicks() - t)
  t = GetSystemTicks()
  doc.calculateAll()
  Print #out, "calculate_ms " & (GetSystemTicks() - t)
  Print #out, "check " & doc.Sheets.getByIndex(0).getCellRangeByName(Environ("PEER_CHECK")).getValue()
  doc.close(True)
''')


def write_windows(path):
    book = xlsxwriter.Workbook(path, {"constant_memory": True})
    sheet = book.add_worksheet()
    for r in range(WINDOWS + HEIGHT - 1):
        sheet.write_number(r, 0, r % 1000)
        if r < WINDOWS:
            sheet.write_formula(r, 1, f"=SUM(A{r + 1}:A{r + HEIGHT})")
    book.close()


def ours(engine_run, path, check, recalc):
    """(process seconds, recalculation seconds or None, the check cell's text)."""
    start = time.monotonic()
    proc = subprocess.Popen([engine_run], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(method, params=None):
        proc.stdin.write(json.dumps({"id": 1, "method": method, "params": params or {}}) + "\n")
        proc.stdin.flush()
        reply = json.loads(proc.stdout.readline())
        if not reply.get("ok"):
            sys.exit(f"engine_run {method}: {reply}")
        return reply["result"]

    ask("file.open", {"path": path})
    recalc_s = None
    if recalc:
        t = time.monotonic()
        ask("formulas.calculateNow")
        recalc_s = time.monotonic() - t
    value = ask("cell.get", {"cell": check})["value"]
    proc.stdin.close()
    if proc.wait() != 0:
        sys.exit("engine_run failed")
    return time.monotonic() - start, recalc_s, value


def libreoffice(folder, path, check):
    out = os.path.join(folder, "times.txt")
    start = time.monotonic()
    run_installed(folder, "RecalcBench", {"PEER_BOOK": path, "PEER_OUT": out, "PEER_CHECK": check})
    process_s = time.monotonic() - start
    with open(out, encoding="utf-8") as f:
        found = dict(line.split(" ", 1) for line in f.read().splitlines())
    if "error" in found:
        sys.exit("LibreOffice: " + found["error"])
    return process_s, int(found["calculate_ms"]) / 1000, int(found["open_ms"]) / 1000, found["check"]


def report(name, ours_s, peer_s):
    a, b = statistics.median(ours_s), statistics.median(peer_s)
    print(f"{name}: ours {a:.2f} s, LibreOffice {b:.2f} s (medians), ratio {a / b:.3f}")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    engine_run = os.path.abspath(sys.argv[1])
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as folder:
        windows = os.path.join(folder, "windows.xlsx")
        full = os.path.join(folder, "full.xlsx")
        write_windows(windows)
        make_workbooks.formulas(full, rows)
        install_macro(folder, MACRO)
        windows_check, full_check = f"B{WINDOWS}", f"E{rows}"
        ours_windows, peer_windows, ours_full, peer_full = [], [], [], []
        for run in range(runs):
            process_s, _, value = ours(engine_run, windows, windows_check, recalc=False)
            ours_windows.append(process_s)
            print(f"run {run + 1} windows: ours {process_s:.2f} s ({windows_check} = {value})", flush=True)
            process_s, calc_s, open_s, value = libreoffice(folder, windows, windows_check)
            peer_windows.append(process_s)
            print(f"run {run + 1} windows: LibreOffice {process_s:.2f} s (load {open_s:.2f} s, calculateAll "
                  f"{calc_s:.2f} s, {windows_check} = {value})", flush=True)
            process_s, calc_s, value = ours(engine_run, full, full_check, recalc=True)
            ours_full.append(calc_s)
            print(f"run {run + 1} full: ours calculateNow {calc_s:.2f} s (process {process_s:.2f} s, "
                  f"{full_check} = {value})", flush=True)
            process_s, calc_s, open_s, value = libreoffice(folder, full, full_check)
            peer_full.append(calc_s)
            print(f"run {run + 1} full: LibreOffice calculateAll {calc_s:.2f} s (process {process_s:.2f} s, load "
                  f"{open_s:.2f} s, {full_check} = {value})", flush=True)
        report("windows, whole process", ours_windows, peer_windows)
        report(f"full recalculation of {4 * rows:,} formulas", ours_full, peer_full)


if __name__ == "__main__":
    main()
