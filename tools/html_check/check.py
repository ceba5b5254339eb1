#!/usr/bin/env python3
"""Reads the HTML writers' fragment and page of the test sheet back as a browser
would lay them out (rowspan and colspan) and compares the cell grid.

    check.py HTML_CHECK_EXECUTABLE
"""
import subprocess
import sys
from html.parser import HTMLParser

# Rows 1, 2, 3, 5, 6 and 7 of A1:E7 (row 4 is hidden); a merged cell shows its anchor's text.
EXPECTED = [
    ["Item", "Qty", "Price", "Note", "Hidden col"],
    ["Merged", "Merged", "1,234.50", "TRUE", "e2"],
    ["Merged", "Merged", "Over hidden", "Over hidden", "3"],
    ["Anchor A5", "Anchor A5", "Over hidden", "Over hidden", "5"],
    ["Anchor A5", "Anchor A5", "c6", "d6", "e6"],
    ['P&L <"q">', "#N/A", "50%", "mid", "7"],
]


class Table(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []  # each a list of (text, rowspan, colspan)
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag == "td":
            a = dict(attrs)
            self.cell = ["", int(a.get("rowspan", 1)), int(a.get("colspan", 1))]
        elif tag == "br" and self.cell is not None:
            self.cell[0] += "\n"

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.rows[-1].append(tuple(self.cell))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[0] += data


def layout(rows):
    """The grid a browser builds: each cell at the next free column of its row."""
    grid = {}
    for r, row in enumerate(rows):
        c = 0
        for text, rowspan, colspan in row:
            while (r, c) in grid:
                c += 1
            for dr in range(rowspan):
                for dc in range(colspan):
                    if (r + dr, c + dc) in grid:
                        raise ValueError(f"cells overlap at row {r + dr + 1}, column {c + dc + 1}")
                    grid[(r + dr, c + dc)] = text
            c += colspan
    height = max((r for r, _ in grid), default=-1) + 1
    width = max((c for _, c in grid), default=-1) + 1
    return [[grid.get((r, c)) for c in range(width)] for r in range(height)]


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.split("\n")
    failed = False
    for name, html in (("fragment", out[0]), ("page", out[1])):
        table = Table()
        table.feed(html)
        try:
            grid = layout(table.rows)
        except ValueError as err:
            print(f"{name}: {err}")
            failed = True
            continue
        if grid != EXPECTED:
            print(f"{name}: the laid-out grid differs")
            for want, got in zip(EXPECTED + [None] * len(grid), grid + [None] * len(EXPECTED)):
                if want != got:
                    print(f"  want {want}\n  got  {got}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
