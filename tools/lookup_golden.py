#!/usr/bin/python3
"""Writes expected results of VLOOKUP, HLOOKUP, LOOKUP, MATCH, INDEX, ADDRESS and the
database functions computed by Gnumeric: blocks of data go into cells of a CSV, one
formula per row reads them, `ssconvert --recalc` computes them and the values come
back as CSV. Needs Debian's gnumeric.

    /usr/bin/python3 tools/lookup_golden.py > libs/functions/tests/golden/lookup.jsonl

Rows of a golden file: {"fn": FUNCTION, "args": [ARGUMENTS...], "want": RESULT}, the
arguments numbers, texts, booleans and {"cells": [[ROW...], ...]} (a block read from
cells, a blank cell null), the result printed as the test prints values. Where
Gnumeric's value differs from the function as specified, the row holds the
specified value and says Gnumeric's in its "note" (DIFFERENCES). XLOOKUP and XMATCH have no peer here.
"""

import random

from gnumeric import golden_arg, golden_line, recalc_sheet

FIRST_BLOCK_COLUMN = 5  # blocks sit to the right of the formulas, from column F


class Block:
    def __init__(self, rows):
        self.rows = rows


# Formula -> (the specified result as printed, why Gnumeric differs).
DIFFERENCES = {
    '=MATCH(0,$HI$1:$HI$8,-1)':
        ('8', 'the last of equal values is found, Gnumeric finds the first'),
    '=MATCH(0,$HQ$1:$HQ$8,-1)':
        ('8', 'the last of equal values is found, Gnumeric finds the first'),
    '=MATCH(7,$LX$1:$LX$8,-1)':
        ('8', 'the last of equal values is found, Gnumeric finds the first'),
    '=MATCH(7,$MF$1:$MF$8,-1)':
        ('8', 'the last of equal values is found, Gnumeric finds the first'),
    '=INDEX($UT$1:$UV$3,-1,1)':
        ('#VALUE!', 'a negative position is #VALUE!, Gnumeric gives #REF!'),
    '=INDEX($UX$1:$UZ$1,2)':
        ('20', 'a single row is indexed by its one position, Gnumeric reads it as the row'),
    '=ADDRESS(1048576,16384,1,TRUE)':
        ('"$XFD$1048576"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(1048576,16384,1,FALSE)':
        ('"R1048576C16384"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(1048576,16384,2,TRUE)':
        ('"XFD$1048576"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(1048576,16384,2,FALSE)':
        ('"R1048576C[16384]"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(1048576,16384,3,TRUE)':
        ('"$XFD1048576"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(1048576,16384,3,FALSE)':
        ('"R[1048576]C16384"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(1048576,16384,4,TRUE)':
        ('"XFD1048576"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(1048576,16384,4,FALSE)':
        ('"R[1048576]C[16384]"', "the last cell of the sheet, beyond Gnumeric's default sheet"),
    '=ADDRESS(0,1,3,FALSE)':
        ('#VALUE!', 'row 0 is out of range, Gnumeric writes a relative R'),
    '=ADDRESS(0,1,4,FALSE)':
        ('#VALUE!', 'row 0 is out of range, Gnumeric writes a relative R'),
    '=ADDRESS(1,1,5)':
        ('#VALUE!', 'abs_num above 4 is refused, Gnumeric reads it as 1'),
    '=ADDRESS(5,2,2,FALSE,"x\'y")':
        ('"\'x\'\'y\'!R5C[2]"', 'an apostrophe in a sheet name is doubled'),
    '=DSUM($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('110', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DAVERAGE($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('22', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DAVERAGE($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DCOUNT($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('5', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DCOUNTA($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('6', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DGET($VD$1:$VG$7,"Amount",$VK$1:$VK$3)':
        ('#NUM!', 'more than one record qualifies, Gnumeric gives the first'),
    '=DGET($VD$1:$VG$7,"Amount",$VR$1:$VR$2)':
        ('#NUM!', 'more than one record qualifies, Gnumeric gives the first'),
    '=DGET($VD$1:$VG$7,"Amount",$VT$1:$VU$2)':
        ('#NUM!', 'more than one record qualifies, Gnumeric gives the first'),
    '=DGET($VD$1:$VG$7,"Amount",$VW$1:$VW$3)':
        ('#NUM!', 'more than one record qualifies, Gnumeric gives the first'),
    '=DGET($VD$1:$VG$7,"Amount",$VY$1:$VY$2)':
        ('#NUM!', 'more than one record qualifies, Gnumeric gives the first'),
    '=DGET($VD$1:$VG$7,"Amount",$WA$1:$WB$2)':
        ('#NUM!', 'more than one record qualifies, Gnumeric gives the first'),
    '=DGET($VD$1:$VG$7,2,$VR$1:$VR$2)':
        ('#NUM!', 'more than one record qualifies, Gnumeric gives the first'),
    '=DMAX($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('45', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DMAX($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('0', 'no numbers give 0, Gnumeric gives #NUM!'),
    '=DMIN($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('5', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DMIN($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('0', 'no numbers give 0, Gnumeric gives #NUM!'),
    '=DPRODUCT($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('1350000', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DPRODUCT($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('0', 'no numbers give 0, Gnumeric gives 1'),
    '=DSTDEV($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('16.046806535881213', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DSTDEV($VD$1:$VG$7,"Amount",$VM$1:$VN$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DSTDEV($VD$1:$VG$7,"Amount",$VP$1:$VP$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DSTDEV($VD$1:$VG$7,"Amount",$VR$1:$VR$2)':
        ('12.583057392117915', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DSTDEV($VD$1:$VG$7,"Amount",$VT$1:$VU$2)':
        ('12.583057392117915', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DSTDEV($VD$1:$VG$7,"Amount",$VY$1:$VY$2)':
        ('12.583057392117915', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DSTDEV($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DSTDEV($VD$1:$VG$7,2,$VR$1:$VR$2)':
        ('11.503622617824933', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DSTDEVP($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('14.352700094407323', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DSTDEVP($VD$1:$VG$7,"Amount",$VR$1:$VR$2)':
        ('10.274023338281626', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DSTDEVP($VD$1:$VG$7,"Amount",$VT$1:$VU$2)':
        ('10.274023338281626', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DSTDEVP($VD$1:$VG$7,"Amount",$VY$1:$VY$2)':
        ('10.274023338281626', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DSTDEVP($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DVAR($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('257.5', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DVAR($VD$1:$VG$7,"Amount",$VM$1:$VN$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DVAR($VD$1:$VG$7,"Amount",$VP$1:$VP$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DVAR($VD$1:$VG$7,"Amount",$VR$1:$VR$2)':
        ('158.33333333333331', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DVAR($VD$1:$VG$7,"Amount",$VT$1:$VU$2)':
        ('158.33333333333331', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DVAR($VD$1:$VG$7,"Amount",$VY$1:$VY$2)':
        ('158.33333333333331', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DVAR($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DVARP($VD$1:$VG$7,"Amount",$VI$1:$VI$1)':
        ('206', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DVARP($VD$1:$VG$7,"Amount",$VR$1:$VR$2)':
        ('105.55555555555554', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DVARP($VD$1:$VG$7,"Amount",$VT$1:$VU$2)':
        ('105.55555555555554', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DVARP($VD$1:$VG$7,"Amount",$VY$1:$VY$2)':
        ('105.55555555555554', 'two passes in doubles, Gnumeric sums more exactly'),
    '=DVARP($VD$1:$VG$7,"Amount",$WD$1:$WD$2)':
        ('#DIV/0!', 'too few numbers is #DIV/0!, Gnumeric gives #NUM!'),
    '=DCOUNT($VD$1:$VG$7,"Age",$VI$1:$VI$1)':
        ('6', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DCOUNTA($VD$1:$VG$7,"Region",$VI$1:$VI$1)':
        ('5', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DSUM($VD$1:$VG$7," age ",$VI$1:$VI$1)':
        ('239', 'criteria of only headers match every record, Gnumeric refuses them'),
    '=DSUM($VD$1:$VG$7,0,$VI$1:$VI$1)':
        ('#VALUE!', 'the field is refused, Gnumeric refuses the criteria first'),
    '=DSUM($VD$1:$VG$7,5,$VI$1:$VI$1)':
        ('#VALUE!', 'the field is refused, Gnumeric refuses the criteria first'),
    '=DSUM($VD$1:$VG$7,"Total",$VI$1:$VI$1)':
        ('#VALUE!', 'the field is refused, Gnumeric refuses the criteria first'),
}


def column_letters(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def cell_text(v):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "TRUE" if v else "FALSE"
    if isinstance(v, str):
        return '="' + v.replace('"', '""') + '"' if v.startswith("=") else v
    return repr(v)


def formula_arg(a, places):
    if isinstance(a, Block):
        return places[id(a)]
    if isinstance(a, bool):
        return "TRUE" if a else "FALSE"
    if isinstance(a, str):
        return '"' + a.replace('"', '""') + '"'
    return repr(a)


def data_arg(a):
    """An argument in the golden file; a block as its rows of cells."""
    if isinstance(a, Block):
        return {"cells": [[v if v is None or isinstance(v, (bool, str)) else float(v) for v in row] for row in a.rows]}
    return golden_arg(a)


def printed(value):
    """Gnumeric's CSV cell as the test prints a value."""
    if value.startswith("#") or value in ("TRUE", "FALSE"):
        return value
    if value == "":
        return "0"
    try:
        x = float(value)
    except ValueError:
        return '"' + value + '"'
    return str(int(x)) if x == int(x) else repr(x)


def lookup_cases(rng):
    out = []
    for _ in range(12):
        keys = sorted(rng.randrange(0, 20) for _ in range(8))
        table = Block([[k, f"r{i}", i * 10] for i, k in enumerate(keys)])
        wide = Block([list(col) for col in zip(*table.rows)])
        for _ in range(4):
            key = rng.choice([rng.randrange(-2, 22), rng.choice(keys), rng.randrange(0, 40) / 2])
            exact = rng.random() < 0.4
            index = rng.randrange(1, 4)
            out.append(("VLOOKUP", [key, table, index, not exact]))
            out.append(("HLOOKUP", [key, wide, index, not exact]))
            out.append(("MATCH", [key, Block([[k] for k in keys]), 0 if exact else 1]))
            out.append(("MATCH", [key, Block([[k] for k in reversed(keys)]), -1]))
            out.append(("LOOKUP", [key, Block([[k] for k in keys]), Block([[f"v{i}"] for i in range(8)])]))
            out.append(("LOOKUP", [key, table]))
    names = Block([["apple", 1], ["Banana", 2], ["cherry", 3], ["b*", 4], ["date", 5]])
    for key in ("banana", "b*", "b~*", "c?erry", "*e", "fig", "APPLE"):
        out.append(("VLOOKUP", [key, names, 2, False]))
        out.append(("MATCH", [key, Block([[r[0]] for r in names.rows]), 0]))
    mixed = Block([[1, "a"], ["x", "y"], [3, "c"], [True, "t"], [5, "e"]])
    for key in (0, 1, 2.5, 4, 9, "x", "z", True):
        out.append(("VLOOKUP", [key, mixed, 2]))
    grid = Block([[1, 2, 3], [4, 5, 6], [7, 8, 9]])
    for args in ([2, 3], [3, 1], [1, 1], [4, 1], [1, 4], [2.9, 1.5], [-1, 1], [3, 3, 1], [1, 1, 2]):
        out.append(("INDEX", [grid] + args))
    out.append(("INDEX", [Block([[10, 20, 30]]), 2]))
    out.append(("INDEX", [Block([[10], [20], [30]]), 3]))
    for row, col in ((1, 1), (2, 3), (1048576, 16384), (1, 16385), (0, 1), (27, 28), (1.9, 2.9), (100, 703)):
        for abs_num in range(1, 5):
            for a1 in (True, False):
                out.append(("ADDRESS", [row, col, abs_num, a1]))
    out += [("ADDRESS", [1, 1, 5]), ("ADDRESS", [1, 1, 0]), ("ADDRESS", [5, 2, 1, True, "Sheet1"]),
            ("ADDRESS", [5, 2, 1, True, "Q1 Plan"]), ("ADDRESS", [5, 2, 2, False, "x'y"])]
    return out


def database_cases():
    db = Block([["Name", "Age", "Amount", "Region"],
                ["Ann", 25, 10, "North"],
                ["Bob", 35, 20, "South"],
                ["annabel", 40, 30, "North"],
                ["Carl", 50, "x", "East"],
                ["bobby", 28, 5, "South"],
                ["Dana", 61, 45, None]])
    criteria = [
        Block([["Name"]]),
        Block([["Name"], ["ann"], ["BOB"]]),
        Block([["Name", "Age"], ["Ann", ">30"]]),
        Block([["Name"], ["=Ann"]]),
        Block([["Age"], [">=35"]]),
        Block([["Age", "Age"], [">26", "<50"]]),
        Block([["Region"], ["North"], ["East"]]),
        Block([["Amount"], [">15"]]),
        Block([["Region", "Name"], ["South", "b*"]]),
        Block([["Name"], ["zed"]]),
    ]
    out = []
    for fn in ("DSUM", "DAVERAGE", "DCOUNT", "DCOUNTA", "DGET", "DMAX", "DMIN", "DPRODUCT", "DSTDEV",
               "DSTDEVP", "DVAR", "DVARP"):
        for crit in criteria:
            out.append((fn, [db, "Amount", crit]))
        out.append((fn, [db, 2, criteria[4]]))
    out += [("DCOUNT", [db, "Age", criteria[0]]), ("DCOUNTA", [db, "Region", criteria[0]]),
            ("DSUM", [db, " age ", criteria[0]]), ("DSUM", [db, 0, criteria[0]]), ("DSUM", [db, 5, criteria[0]]),
            ("DSUM", [db, "Total", criteria[0]])]
    return out


def blocks_of(cases):
    blocks = []
    for _, args in cases:
        for a in args:
            if isinstance(a, Block) and all(b is not a for b in blocks):
                blocks.append(a)
    return blocks


def block_places(cases):
    """Each block's range: side by side from FIRST_BLOCK_COLUMN, a column apart, from row 1."""
    places = {}
    column = FIRST_BLOCK_COLUMN
    for b in blocks_of(cases):
        width = len(b.rows[0])
        places[id(b)] = f"${column_letters(column)}$1:${column_letters(column + width - 1)}${len(b.rows)}"
        column += width + 1
    return places


def recalc(cases, places):
    """Gnumeric's results of the cases, as CSV cell texts."""
    blocks = blocks_of(cases)
    height = max([len(cases)] + [len(b.rows) for b in blocks])
    sheet = [[""] * FIRST_BLOCK_COLUMN for _ in range(height)]
    for b in blocks:
        for r in range(height):
            sheet[r] += [cell_text(b.rows[r][c]) if r < len(b.rows) else "" for c in range(len(b.rows[0]))] + [""]
    for i, (fn, args) in enumerate(cases):
        sheet[i][0] = formula(fn, args, places)
    return recalc_sheet(sheet)[:len(cases)]


def formula(fn, args, places):
    return f"={fn}({','.join(formula_arg(a, places) for a in args)})"


def main():
    rng = random.Random(24)
    cases = lookup_cases(rng) + database_cases()
    places = block_places(cases)
    values = recalc(cases, places)
    print("# Generated by tools/lookup_golden.py from Gnumeric (ssconvert --recalc); do not edit.")
    for (fn, args), value in zip(cases, values):
        row = {"fn": fn, "args": [data_arg(a) for a in args], "want": printed(value)}
        text = formula(fn, args, places)
        if text in DIFFERENCES:
            specified, why = DIFFERENCES[text]
            row.update(want=specified, note=f"Gnumeric: {row['want']}; {why}")
        print(golden_line(row))


if __name__ == "__main__":
    main()
