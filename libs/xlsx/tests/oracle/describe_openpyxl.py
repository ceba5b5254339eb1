"""Prints what openpyxl reads of each package named on the command line, one line per
fact, after checking every XML part with xmllint. Run by the writer's oracle test."""

import subprocess
import sys
import zipfile

import openpyxl


def lint(path):
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            if not (name.endswith(".xml") or name.endswith(".rels")):
                continue
            done = subprocess.run(["xmllint", "--noout", "-"], input=archive.read(name), capture_output=True)
            if done.returncode != 0:
                print(f"xmllint {name}: {done.stderr.decode(errors='replace').strip()}")


def fmt(value):
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return repr(value) if isinstance(value, str) else str(value)


def describe(path):
    lint(path)
    book = openpyxl.load_workbook(path)
    for dn in book.defined_names.definedName:
        scope = "" if dn.localSheetId is None else f" in sheet {dn.localSheetId}"
        print(f"name {dn.name}{scope} = {dn.attr_text}")
    for sheet in book.worksheets:
        print(f"sheet {sheet.title} {sheet.sheet_state}")
        if sheet.freeze_panes:
            print(f"  freeze {sheet.freeze_panes}")
        if sheet.print_area:
            print(f"  print area {sheet.print_area}")
        if sheet.print_title_rows or sheet.print_title_cols:
            print(f"  print titles {sheet.print_title_cols} {sheet.print_title_rows}")
        for letter, dim in sorted(sheet.column_dimensions.items()):
            if dim.customWidth or dim.hidden:
                print(f"  col {letter}:{openpyxl.utils.get_column_letter(dim.max)} width {dim.width}"
                      f"{' hidden' if dim.hidden else ''}")
        for index, dim in sorted(sheet.row_dimensions.items()):
            if dim.ht is not None or dim.hidden:
                print(f"  row {index} height {dim.ht}{' hidden' if dim.hidden else ''}")
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and cell.style_id == 0:
                    continue
                extra = ""
                if cell.number_format != "General":
                    extra += f" format {cell.number_format!r}"
                if cell.font.b:
                    extra += " bold"
                if cell.fill.fill_type == "solid":
                    extra += f" fill {cell.fill.fgColor.rgb}"
                print(f"  {cell.coordinate} {fmt(cell.value)}{extra}")


for workbook in sys.argv[1:]:
    print(f"== {workbook.rsplit('/', 1)[-1]}")
    try:
        describe(workbook)
    except Exception as error:  # a package openpyxl refuses is the fault being looked for
        print(f"openpyxl failed: {error!r}")
