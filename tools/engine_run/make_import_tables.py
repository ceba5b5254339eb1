#!/usr/bin/python3
"""Writes scripts/import_tables.files/orders.csv with Python's csv writer (quoted
fields, an embedded comma and quote, CRLF line ends) for scripts/import_tables.jsonl.
Run by hand from this folder."""

import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "scripts", "import_tables.files")
os.makedirs(FOLDER, exist_ok=True)
with open(os.path.join(FOLDER, "orders.csv"), "w", newline="", encoding="utf-8") as f:
    writer = csv.writer(f)
    writer.writerow(["Item", "Qty", "Note"])
    writer.writerow(["pen", 3, 'blue, "fine"'])
    writer.writerow(["ink", 12, ""])
    writer.writerow(["pad", 7, "=B2+B3"])
