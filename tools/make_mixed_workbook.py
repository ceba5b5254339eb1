#!/usr/bin/python3
"""make_mixed_workbook.py OUT.xlsx [ROWS]: a large workbook of mixed formulas, as
a user's report would hold, written by python3-xlsxwriter (so every formula's
stored value is 0 and only a calculation shows the real ones).

Data has headings in row 1 and below them ROWS rows (default 200,000) of 20
columns: A Id 1..ROWS, B Region (one of 40), C Date (a day of 2020-2025),
D Amount, E Quantity, then 15 formulas a row:
  F  =D*E
  G  =SUMIFS(Rates!C, Rates!A, B)          criteria over the region table
  H  =INDEX(Rates!B, MATCH(B, Rates!A, 0))
  I  =XLOOKUP(B, Rates!A, Rates!C)
  J  =TEXT(C,"yyyy-mm-dd")
  K  =YEAR(C)
  L  =EDATE(C,1)
  M  =WEEKDAY(C,2)
  N  =IF(F>G,"high","low")
  O  =TEXT(D,"#,##0.00")
  P  =ROUND(F*H,2)
  Q  =INDEX(D over the rows, MATCH(A+1, A over the rows, 0))   exact lookup
  R  =LEFT(B,3)&"-"&K
  S  =P+I
  T  =DATEDIF(C,L,"d")+NETWORKDAYS(C,L)
Rates holds the 40 regions (A), a rate (B) and a target (C), and per region
the SUMIFS of F and the COUNTIFS of B and "high" N over all rows (D, E).
The numbers come from a fixed seed, so every run writes the same file."""

import random
import sys

import xlsxwriter

REGIONS = [f"Region {n:02d}" for n in range(40)]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    rows = int(sys.argv[2]) if len(sys.argv) == 3 else 200_000
    last = rows + 1
    span = lambda col: f"${col}$2:${col}${last}"
    book = xlsxwriter.Workbook(sys.argv[1], {"constant_memory": True})
    sheet = book.add_worksheet("Data")
    date_format = book.add_format({"num_format": "yyyy-mm-dd"})
    sheet.write_row(0, 0, ["Id", "Region", "Date", "Amount", "Quantity", "Total", "Target", "Rate",
                           "Target again", "Day", "Year", "Next month", "Weekday", "Band", "Amount text",
                           "Rated", "Next amount", "Code", "Sum", "Days"])
    generator = random.Random(268)
    region = lambda col: f"Rates!${col}$2:${col}${len(REGIONS) + 1}"
    for row in range(1, last):
        r = row + 1
        sheet.write_number(row, 0, row)
        sheet.write_string(row, 1, generator.choice(REGIONS))
        sheet.write_number(row, 2, 43831 + generator.randrange(2192), date_format)
        sheet.write_number(row, 3, round(generator.uniform(1, 5000), 2))
        sheet.write_number(row, 4, generator.randrange(1, 50))
        formulas = [
            f"=D{r}*E{r}",
            f"=SUMIFS({region('C')},{region('A')},B{r})",
            f"=INDEX({region('B')},MATCH(B{r},{region('A')},0))",
            f"=_xlfn.XLOOKUP(B{r},{region('A')},{region('C')})",
            f'=TEXT(C{r},"yyyy-mm-dd")',
            f"=YEAR(C{r})",
            f"=EDATE(C{r},1)",
            f"=WEEKDAY(C{r},2)",
            f'=IF(F{r}>G{r},"high","low")',
            f'=TEXT(D{r},"#,##0.00")',
            f"=ROUND(F{r}*H{r},2)",
            f"=INDEX({span('D')},MATCH(A{r}+1,{span('A')},0))",
            f'=LEFT(B{r},3)&"-"&K{r}',
            f"=P{r}+I{r}",
            f'=DATEDIF(C{r},L{r},"d")+NETWORKDAYS(C{r},L{r})',
        ]
        for col, formula in enumerate(formulas, start=5):
            sheet.write_formula(row, col, formula)
    rates = book.add_worksheet("Rates")
    rates.write_row(0, 0, ["Region", "Rate", "Target", "Total", "High rows"])
    for n, name in enumerate(REGIONS, start=1):
        rates.write_row(n, 0, [name, 1 + n / 100, 50_000 + 1000 * n])
        rates.write_formula(n, 3, f"=SUMIFS(Data!{span('F')},Data!{span('B')},A{n + 1})")
        rates.write_formula(n, 4, "=COUNTIFS(Data!" + span("B") + f",A{n + 1},Data!" + span("N") + ',"high")')
    book.close()


if __name__ == "__main__":
    main()
