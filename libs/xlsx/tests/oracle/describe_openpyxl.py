"""Prints what openpyxl reads of each package named on the command line, one line per
fact, after checking every XML part with xmllint. Run by the writer's oracle test."""

import subprocess
import sys
import warnings
import zipfile

import openpyxl
from openpyxl.drawing.spreadsheet_drawing import SpreadsheetDrawing
from openpyxl.reader import excel
from openpyxl.xml.functions import fromstring


class Picture:
    """What openpyxl reads of a picture's place; its own image reader needs Pillow, which
    would make the output depend on whether it is installed."""

    def __init__(self, anchor):
        self.anchor = anchor


def pictures_without_pillow(find_images):
    def find(archive, path):
        charts, _ = find_images(archive, path)
        drawing = SpreadsheetDrawing.from_tree(fromstring(archive.read(path)))
        return charts, [Picture(rel.anchor) for rel in drawing._blip_rels]
    return find


excel.find_images = pictures_without_pillow(excel.find_images)


def lint(path):
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            if not name.endswith((".xml", ".rels", ".vml")):
                continue
            done = subprocess.run(["xmllint", "--noout", "-"], input=archive.read(name), capture_output=True)
            if done.returncode != 0:
                print(f"xmllint {name}: {done.stderr.decode(errors='replace').strip()}")


def fmt(value):
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return repr(value) if isinstance(value, str) else str(value)


def features(sheet):
    for merged in sorted(str(r) for r in sheet.merged_cells.ranges):
        print(f"  merge {merged}")
    for cf in sheet.conditional_formatting:
        for rule in cf.rules:
            operator = f" {rule.operator}" if rule.operator else ""
            print(f"  cf {cf.sqref} {rule.type}{operator} priority {rule.priority} dxf {rule.dxfId} {rule.formula}")
    for dv in sheet.data_validations.dataValidation:
        print(f"  validation {dv.sqref} {dv.type} {dv.operator} {dv.formula1} {dv.formula2}")
    if sheet.auto_filter.ref:
        print(f"  filter {sheet.auto_filter.ref} columns {len(sheet.auto_filter.filterColumn)}")
    for table in sheet.tables.values():
        style = table.tableStyleInfo.name if table.tableStyleInfo else None
        print(f"  table {table.name} {table.ref} style {style}")
    if sheet.protection.sheet:
        print(f"  protected password {sheet.protection.password}")
    setup = sheet.page_setup
    if setup.paperSize or setup.orientation not in (None, "portrait") or setup.scale:
        print(f"  page {setup.paperSize} {setup.orientation} scale {setup.scale} left {sheet.page_margins.left}")
    if sheet.row_breaks.brk:
        print(f"  row breaks {[b.id for b in sheet.row_breaks.brk]}")


def cells_of(anchor):
    start = f"{openpyxl.utils.get_column_letter(anchor._from.col + 1)}{anchor._from.row + 1}"
    if not hasattr(anchor, "to"):
        return start
    return f"{start}:{openpyxl.utils.get_column_letter(anchor.to.col + 1)}{anchor.to.row + 1}"


def ref(data):
    if data is None:
        return "-"
    for kind in ("numRef", "strRef"):
        if getattr(data, kind, None) is not None:
            return getattr(data, kind).f
    return "literal"


def title_text(title):
    if title is None or title.tx is None or title.tx.rich is None:
        return "-"
    return "|".join("".join(run.t for run in p.r or []) for p in title.tx.rich.p)


def drawings(sheet):
    if sheet._images:
        print(f"  images {len(sheet._images)} at {' '.join(cells_of(image.anchor) for image in sheet._images)}")
    for chart in sheet._charts:
        print(f"  chart at {cells_of(chart.anchor)} title {title_text(chart.title)!r}")
        for group in chart._charts:
            shape = " ".join(str(getattr(group, a)) for a in ("barDir", "grouping", "scatterStyle", "radarStyle")
                             if getattr(group, a, None) is not None)
            print(f"    {type(group).__name__} {shape}".rstrip())
            for s in group.series:
                name = s.tx.strRef.f if s.tx is not None and s.tx.strRef is not None else "-"
                data = f"{ref(s.xVal)} {ref(s.yVal)}" if s.yVal is not None else f"{ref(s.cat)} {ref(s.val)}"
                print(f"      series {name} {data}" + (f" sizes {ref(s.bubbleSize)}" if s.bubbleSize else ""))


def pivots(sheet):
    for table in sheet._pivots:
        axes = f"rows {[f.x for f in table.rowFields]} cols {[f.x for f in table.colFields]}"
        print(f"  pivot {table.name} cache {table.cacheId} at {table.location.ref} {axes}")
        source = table.cache.cacheSource.worksheetSource
        print(f"    source {source.sheet}!{source.ref} fields {[f.name for f in table.cache.cacheFields]}")
        for page in table.pageFields:
            print(f"    page {page.fld} item {page.item}")
        for index, field in enumerate(table.pivotFields):
            if field.axis is None:
                continue
            # x, h for hidden, c for collapsed; "default" for the subtotal item
            items = [item.t if item.t != "data" else f"{item.x}{'h' if item.h else ''}{'' if item.sd else 'c'}"
                     for item in field.items]
            print(f"    field {index} {field.axis} items {' '.join(items)}")
        for data in table.dataFields:
            print(f"    data {data.name!r} fld {data.fld} {data.subtotal} {data.showDataAs} base {data.baseField}")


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
        features(sheet)
        drawings(sheet)
        pivots(sheet)
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and cell.style_id == 0 and cell.comment is None:
                    continue
                extra = ""
                if cell.number_format != "General":
                    extra += f" format {cell.number_format!r}"
                if cell.font.b:
                    extra += " bold"
                if cell.fill.fill_type == "solid":
                    extra += f" fill {cell.fill.fgColor.rgb}"
                if cell.hyperlink is not None:
                    extra += f" link {cell.hyperlink.target} {cell.hyperlink.location}"
                if cell.comment is not None:
                    extra += f" comment {cell.comment.author!r} {cell.comment.text!r}"
                print(f"  {cell.coordinate} {fmt(cell.value)}{extra}")


# openpyxl warns that it drops the 2010 extensions (data bars, sparklines) it cannot keep.
warnings.simplefilter("ignore")
for workbook in sys.argv[1:]:
    print(f"== {workbook.rsplit('/', 1)[-1]}")
    try:
        describe(workbook)
    except Exception as error:  # a package openpyxl refuses is the fault being looked for
        print(f"openpyxl failed: {error!r}")
