#!/usr/bin/env python3
"""Reads the delimited text that csv_check saves with Python's csv module and
compares every field, and the numbers with format(Decimal(repr(x)), "f").

    check.py CSV_CHECK_EXECUTABLE
"""
import csv
import struct
import subprocess
import sys
import tempfile
from decimal import Decimal
from pathlib import Path

EXPECTED = [
    ['She said "hi"', "two\nlines", "cr\rhere"],
    ["crlf\r\nend", "a,b", "a;b"],
    ["tab\there", "x\u00a7y", "  blanks  "],
    ["", "last", '"'],
]
FILES = {"cases.csv": ",", "cases.tsv": "\t", "semicolon.csv": ";", "section.csv": "\u00a7"}


def rows(path, delimiter):
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf") or not raw.endswith(b"\r\n"):
        raise ValueError("a byte-order mark, or no CR LF at the end")
    with path.open(newline="", encoding="utf-8") as f:
        return list(csv.reader(f, delimiter=delimiter, strict=True))


def plain(x):
    """Shortest round-trip digits in positional form; a whole number has no ".0"."""
    text = format(Decimal(repr(x)), "f")
    return text[:-2] if text.endswith(".0") else text


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.argv[1], folder], check=True)
        for name, delimiter in FILES.items():
            got = rows(Path(folder) / name, delimiter)
            if got != EXPECTED:
                print(f"{name}: read back {got!r}")
                failed += 1
        numbers = rows(Path(folder) / "numbers.csv", ",")
        if len(numbers) != 100_000:
            print(f"numbers.csv: {len(numbers)} rows")
            failed += 1
        for bits, text in numbers:
            x = struct.unpack(">d", bytes.fromhex(bits))[0]
            if text != plain(x):
                print(f"numbers.csv: {x!r} written {text}, expected {plain(x)}")
                failed += 1
                if failed > 20:
                    break
    if failed:
        sys.exit(1)
    print("csv_check: every file reads back as written")


if __name__ == "__main__":
    main()
