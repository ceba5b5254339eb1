// Packages written here, read back by another program: openpyxl must see what was
// built, and xmllint must find every XML part well formed. Set ORLITH_KEEP_XLSX to a
// folder to keep the packages there (the hand-run peer script opens them).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "picture_bytes.h"
#include "command_output.h"

using namespace orlith_xlsx;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::LineInfo;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;

namespace {

// One workbook of the test. The file name is used on disk and also appears in the header line of
// the expected text, so the two must change together.
struct Book {
    const char* file;
    std::function<Workbook()> build;
    const char* expected;  // what describe_openpyxl.py prints
};

// Covers the kinds of cell value, text that needs care in XML, and one styled cell.
Workbook values() {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->name = "Data";
    orlith_model::style::Style look;
    look.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("0.00%"));
    look.font.bold = true;
    look.fill.pattern = orlith_model::style::PatternType::Solid;
    // The colour is given without an alpha byte; the expected description shows FFFF0000, with
    // full alpha in front.
    look.fill.fg = orlith_model::style::Color::Rgb(0xFF0000);
    // intern adds the style to the book's table and returns the id that cell A2 stores below. The
    // other cells use id 0.
    const auto styled = book.styles.intern(look);
    auto& cells = book.sheet_mut(0)->cells;
    // set takes a zero-based row and then a column, and a Cell lists value, formula and style id,
    // so (0, 1) is B1 and (1, 0) is A2.
    cells.set(0, 0, Cell{Value::number(1.5), {}, 0});
    cells.set(0, 1, Cell{Value::from("héllo & <x>"), {}, 0});
    cells.set(0, 2, Cell{Value::boolean(true), {}, 0});
    cells.set(0, 3, Cell{Value::error(CellError::NA), {}, 0});
    // The 3 is the stored result beside the formula. The description shows the formula, with an
    // equals sign that the text here does not have.
    cells.set(0, 4, Cell{Value::number(3), FormulaRef(Formula::make("SUM(A1:A2)")), 0});
    cells.set(1, 0, Cell{Value::number(0.25), {}, styled});
    // XML 1.0 cannot hold the character U+0001 even as a reference, so it is written as _x0001_,
    // and openpyxl shows that escape as plain text. The y is not a hex digit, so the C++ escape
    // ends before it.
    cells.set(1, 1, Cell{Value::from("x\x01y"), {}, 0});
    // An XML parser turns a raw carriage return into a line feed. The text must come back with
    // both of its carriage returns, so they have to be written in a form that survives parsing.
    cells.set(2, 1, Cell{Value::from("cr\rlf\r\n"), {}, 0});
    return book;
}

// Covers sheet settings kept outside the cells: visibility, freeze, line sizes, print setup and
// defined names.
Workbook layout() {
    Workbook book = Workbook::make();
    book.sheets.push_back(SheetHandle(Sheet::make("Back Room")));
    book.sheet_mut(1)->visibility = orlith_model::sheet::Visibility::Hidden;
    Sheet& s = *book.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(1), {}, 0});
    // One frozen row and one frozen column make B2 the first cell that scrolls.
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 1};
    LineInfo wide;
    // 100 comes back as a width of 14.28125, since column widths are stored in characters:
    // 14.28125 * 7 is just under 100. Only the size is set, and the width is still expected in the
    // file.
    wide.size = 100.0f;
    s.cols.make_mut()[1] = wide;
    LineInfo tall;
    // Row heights are stored in points, so 40 becomes 40 * 0.75 = 30.0. Key 2 is zero-based and
    // stands for row 3, just as key 1 above is column B.
    tall.size = 40.0f;
    tall.custom = true;
    s.rows.make_mut()[2] = tall;
    s.print.print_area = *RangeRef::parse("A1:C3");
    // Both ends are zero-based and included, so 0 to 1 becomes rows $1:$2 here and columns $A:$B
    // on the next line.
    s.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};
    s.print.title_cols = std::pair<std::uint32_t, std::uint32_t>{0, 1};
    DefinedName rate;
    rate.name = "Rate";
    rate.formula = "Sheet1!$A$1";
    DefinedName local = rate;
    local.name = "Local";
    // The scope is a zero-based sheet index, so this name belongs to Back Room although its
    // formula, copied from rate, points at Sheet1.
    local.scope = 1;
    book.names = {rate, local};
    return book;
}

Workbook features() {
    using namespace orlith_model::features;
    Workbook book = Workbook::make();
    Sheet& s = *book.sheet_mut(0);
    // A1:A4 hold 0 to 3, the range that the conditional formats and the filter below work on.
    for (std::uint32_t r = 0; r < 4; ++r) s.cells.set(r, 0, Cell{Value::number(r), {}, 0});
    s.merges = {*RangeRef::parse("C1:D2")};
    orlith_model::style::Style red;
    red.font.color = orlith_model::style::Color::Rgb(0xFF0000);
    CfRule::CellIs greater;
    greater.op = CfOperator::Greater;
    greater.a = "2";
    greater.style.value = orlith_core::Shared<orlith_model::style::Style>(red);
    // The priorities 7, 3 and 9 are written as ranks: 3 becomes 1, 7 becomes 2 and 9 becomes 3.
    // This rule and the next carry the same style and are expected to share dxf 0.
    s.cond_formats.push_back({{*RangeRef::parse("A1:A4")}, greater, 7, false});
    // The quote inside the text must be doubled when the rule is turned into a formula, giving
    // LEFT(B1,LEN("a""b"))="a""b".
    s.cond_formats.push_back({{*RangeRef::parse("B1:B4")}, CfRule::BeginsWith{"a\"b", greater.style}, 3, true});
    CfRule::DataBar bar;
    bar.min = CfValueKind::Min{};
    bar.max = CfValueKind::Max{};
    s.cond_formats.push_back({{*RangeRef::parse("A1:A4")}, bar, 9, false});
    Validation list;
    list.ranges = {*RangeRef::parse("E1:E4")};
    list.kind = ValidationKind::List;
    // A list typed in place keeps its own quotes as part of the formula text; without them yes,no
    // would not be a string.
    list.f1 = "\"yes,no\"";
    Validation whole;
    whole.ranges = {*RangeRef::parse("F1")};
    whole.kind = ValidationKind::Whole;
    // Between is the file format's default operator for validations, so it can be left out of the
    // XML, and openpyxl then reports None. The equals sign in front of whole.f1 is dropped on
    // writing, so =1 comes back as 1.
    whole.op = CfOperator::Between;
    whole.f1 = "=1";
    whole.f2 = "A1*10";
    s.validations = {list, whole};
    s.autofilter = AutoFilter{*RangeRef::parse("A1:A4"), {{0, FilterCriterion::Values{{"1"}, false}}}};
    Table table;
    table.id = 1;
    // Table names cannot hold spaces, so the expected name is My_Table.
    table.name = "My Table";
    table.style = "TableStyleMedium2";
    table.range = *RangeRef::parse("H1:I3");
    table.header_row = true;
    table.filter_button = true;
    // H1:I3 is two columns wide, and the column list has to match that width.
    table.columns.resize(2);
    table.columns[0].name = "Name";
    table.columns[1].name = "Qty";
    s.tables = {table};
    // The header cells H1 and I1 repeat the column names, because Excel expects a table's header
    // cells and its column names to agree.
    s.cells.set(0, 7, Cell{Value::from("Name"), {}, 0});
    s.cells.set(0, 8, Cell{Value::from("Qty"), {}, 0});
    // Keys are a zero-based row and column, so {5, 0} is A6. Text after the hash sign is split off
    // as the location within the target. Neither link cell is given a value here; the values
    // expected for A6 and A7 are the link texts as openpyxl reports them.
    auto& links = s.hyperlinks.make_mut();
    links[{5, 0}] = {"https://example.com/a#top", std::nullopt, false, std::nullopt};
    // With nothing before the hash sign there is no outside target, so the link comes back as None
    // with the location Sheet1!B2.
    links[{6, 0}] = {"#Sheet1!B2", std::nullopt, false, std::nullopt};
    auto& comments = s.comments.make_mut();
    Comment note;
    note.author = "Ann";
    note.text = "a note";
    comments[{5, 1}] = note;
    // Copies the plain comment and makes it a thread. A reader of ordinary comments sees one note
    // whose author is a generated tc= id and whose text has the reply appended on a new line.
    Comment thread = note;
    thread.threaded = true;
    thread.replies = {{"Bo", "a reply"}};
    comments[{6, 1}] = thread;
    s.protection.emplace();
    // The 16-bit hash must keep its leading zero and come back as the four digits 0ABC.
    s.protection->password = orlith_model::password::PasswordHash(std::uint16_t{0x0ABC});
    // A4 is paper code 9 in the file. The left margin of 0.7 in the expected text is not set here,
    // so it comes from the defaults.
    s.print.paper = "A4";
    s.print.orientation = Orientation::Landscape;
    s.print.scale = 80;
    // A break at 0 would fall before the first row, so it is dropped and the file holds just the
    // one at 5.
    s.print.row_breaks = {0, 5};
    return book;
}

// Charts of each plot group, with caches, literals, trendlines and a secondary axis, so
// that xmllint reads their parts.
Workbook charts() {
    using namespace orlith_model::features;
    Workbook book = Workbook::make();
    Sheet& s = *book.sheet_mut(0);
    // The first series uses A1:A3 as its values, so its cache has to cope with text that needs
    // escaping, a number and an error.
    s.cells.set(0, 0, Cell{Value::from("Q<1>"), {}, 0});
    s.cells.set(1, 0, Cell{Value::number(2), {}, 0});
    s.cells.set(2, 0, Cell{Value::error(CellError::Div0), {}, 0});
    // Makes a series whose categories are a literal array instead of a range. The ampersand in it
    // must be escaped in the chart part.
    const auto series = [](const char* name, const char* values) {
        Series one;
        one.name = name;
        one.values = values;
        one.categories = "{\"a & b\",\"c\",\"d\"}";
        one.color = orlith_model::style::Color::Theme(4, 300);
        return one;
    };
    // Name and values are both references, unlike North and South below, whose names are plain
    // text and show as a dash in the description.
    Series trended = series("Sheet1!$A$1", "Sheet1!$A$1:$A$3");
    trended.trendlines.resize(2);
    trended.trendlines[0].kind = TrendlineKind::Polynomial{3};
    trended.trendlines[0].width = 1.5f;
    trended.trendlines[0].display_equation = true;
    trended.trendlines[1].kind = TrendlineKind::MovingAverage{2};
    // The values are a literal array with an entry that is not a number, and the name is a quoted
    // string.
    Series secondary = series("\"Later\"", "{1,2,x}");
    // The series' own kind counts in the Combo chart, where it becomes a separate stacked bar
    // group. In the other kinds the four series are expected in one group of the chart's kind.
    secondary.kind = ChartKind::BarStacked;
    secondary.secondary = true;
    for (const ChartKind kind : {ChartKind::Combo, ChartKind::LineMarkers, ChartKind::Pie, ChartKind::Doughnut,
                                 ChartKind::AreaStacked, ChartKind::Scatter, ChartKind::Bubble, ChartKind::Radar,
                                 ChartKind::Stock}) {
        Chart chart;
        chart.kind = kind;
        // The line break separates two lines of title text, which the description joins with a
        // bar, and the angle brackets must be escaped.
        chart.title = "Sales\nby <quarter>";
        chart.x_title = "Month";
        chart.y_title = "";
        chart.legend = LegendPos::Right;
        chart.gridlines = true;
        chart.data_labels = true;
        chart.style = 26;
        chart.pivot = "P1";
        // A:A is a whole column and Nowhere is a sheet the book does not have; both references are
        // still written as given. No bubble sizes are set, so the Bubble chart is expected to use
        // each series' values as its sizes.
        chart.series = {trended, series("North", "A:A"), series("South", "Nowhere!A1"), secondary};
        s.charts.push_back(std::move(chart));
    }
    return book;
}

// Pictures, every ordinary chart kind, two extended charts, shapes and an ink stroke over
// a small data sheet.
Workbook drawings() {
    using namespace orlith_model::features;
    Workbook book = Workbook::make();
    book.sheet_mut(0)->name = "Data";
    for (std::uint32_t r = 0; r < 4; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            // The top row holds the names h0 to h3, and the cells below hold row * 10 + column, so
            // a value tells its place: B3 is row 2, column 1 and holds 21.
            const Value v = r == 0 ? Value::from("h" + std::to_string(c)) : Value::number(r * 10.0 + c);
            book.sheet_mut(0)->cells.set(r, c, Cell{v, {}, 0});
        }
    }
    book.sheets.push_back(SheetHandle(Sheet::make("Drawn")));
    Sheet& s = *book.sheet_mut(1);
    // Gives an anchor from a zero-based cell and a size. The far corner in the expected text
    // follows from the size, so changing a width or height moves it.
    const auto at = [](std::uint32_t row, std::uint32_t col, float width, float height) {
        Anchor a;
        a.cell = {row, col};
        a.width = width;
        a.height = height;
        return a;
    };
    // One red pixel.
    const std::vector<std::uint8_t> png = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
        0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
        0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The pictures start at columns 1 and 4, which gives B2 and E2, with identical bytes in both.
    // The quotes in the alternative text must be escaped, because it is stored in an attribute.
    for (std::uint32_t i = 0; i < 2; ++i) {
        Image picture;
        picture.anchor = at(1, 1 + 3 * i, 100, 50);
        picture.anchor.dx = 10;
        picture.anchor.mode = AnchorMode::MoveOnly;
        picture.data = SharedBytes(png);
        picture.mime = "image/png";
        picture.alt = "a \"red\" dot";
        s.images.push_back(picture);
    }
    // Charts start at row 6 and step by 12 rows. At a height of 200 the first covers rows 6 to 16,
    // so the next, at row 18, does not overlap it. Adding a kind in the middle of the list shifts
    // the expected position of those after it.
    std::uint32_t row = 5;
    for (const ChartKind kind :
         {ChartKind::ColumnClustered, ChartKind::ColumnStacked, ChartKind::ColumnStacked100, ChartKind::BarClustered,
          ChartKind::BarStacked, ChartKind::BarStacked100, ChartKind::Line, ChartKind::LineMarkers,
          ChartKind::LineStacked, ChartKind::Pie, ChartKind::Doughnut, ChartKind::Area, ChartKind::AreaStacked,
          ChartKind::Scatter, ChartKind::ScatterLines, ChartKind::Bubble, ChartKind::Radar, ChartKind::Stock,
          ChartKind::Combo, ChartKind::Histogram, ChartKind::Funnel}) {
        Chart chart;
        chart.kind = kind;
        chart.anchor = at(row, 1, 300, 200);
        row += 12;
        // The ampersand makes each title need escaping, and the name of the kind tells the charts
        // apart in the description.
        chart.title = std::string(name(kind)) + " & co";
        // Stock charts need three series, combos two; one shows the others.
        const std::size_t count = kind == ChartKind::Stock ? 3 : kind == ChartKind::Combo ? 2 : 1;
        // Columns are taken from B on until the count is reached: Stock gets B, C and D, Combo
        // gets B and C, and the rest get B.
        for (const char* column : {"B", "C", "D"}) {
            if (chart.series.size() == count) break;
            Series one;
            one.name = std::string("Data!$") + column + "$1";
            one.categories = "Data!$A$2:$A$4";
            one.values = std::string("Data!$") + column + "$2:$" + column + "$4";
            if (kind == ChartKind::Bubble) one.bubble_sizes = "Data!$D$2:$D$4";
            chart.series.push_back(std::move(one));
        }
        // This must follow the loop, because a second series exists by then. The combo becomes a
        // column group for B and a line group for C.
        if (kind == ChartKind::Combo) chart.series[1].kind = ChartKind::Line;
        s.charts.push_back(std::move(chart));
    }
    // The expected text has no lines for shapes, so a change to the three below does not show up
    // in the comparison of descriptions.
    Shape box;
    box.kind = ShapeKind::TextBox;
    box.anchor = at(1, 8, 120, 40);
    box.text = "Two\nlines";
    box.fill = orlith_model::style::Color::Theme(4, -250);
    // The quote in the font name must be escaped, as the name is stored in an attribute.
    box.format.font = "Ar\"ial";
    box.format.font_size = 11;
    Shape arrow;
    arrow.kind = ShapeKind::Arrow;
    arrow.anchor = at(4, 8, 80, 20);
    Shape stroke;
    stroke.kind = ShapeKind::Ink;
    stroke.anchor = at(6, 8, 60, 30);
    // An ink stroke keeps its points in the text field as x,y pairs with semicolons between them.
    // They run from 0 to 60 across and 0 to 30 down, the same as the anchor's size.
    stroke.text = "0,0;30,30;60,0";
    stroke.fill = orlith_model::style::Color::Rgb(10u << 16);
    stroke.line = orlith_model::style::Color::Rgb(0x0000FF);
    s.shapes = {box, arrow, stroke};
    return book;
}

// Two pivot tables on Report over Data: compact with a page filter and two values;
// tabular with the months of a date and a Rank value.
Workbook pivots() {
    using namespace orlith_model::features;
    Workbook book = Workbook::make();
    book.sheet_mut(0)->name = "Data";
    auto& cells = book.sheet_mut(0)->cells;
    const char* headers[] = {"Region", "Date", "Sales", "Kind"};
    for (std::uint32_t c = 0; c < 4; ++c) cells.set(0, c, Cell{Value::from(headers[c]), {}, 0});
    cells.set(1, 0, Cell{Value::from("East"), {}, 0});
    cells.set(2, 0, Cell{Value::from("West"), {}, 0});
    for (std::uint32_t r = 1; r <= 2; ++r) {
        // The serials are 45336 and 45376, which are 14 February and 25 March 2024, so grouping by
        // month puts the two rows in different months.
        cells.set(r, 1, Cell{Value::number(45296 + 40.0 * r), {}, 0});
        cells.set(r, 2, Cell{Value::number(10.5 * r), {}, 0});
        cells.set(r, 3, Cell{Value::from(r == 1 ? "a" : "b"), {}, 0});
    }
    book.sheets.push_back(SheetHandle(Sheet::make("Report")));
    PivotTable compact;
    compact.name = "Compact";
    compact.source = "Data!A1:D3";
    // The anchor is A3, which leaves two rows above the table for the page filter and a blank row.
    compact.anchor = orlith_core::addr::CellRef{2, 0};
    compact.rows = {PivotField{"Region", PivotSort::Asc, PivotDateGroup::None, {}}};
    // Two values need a place on an axis, which the file marks with the pseudo-field -2 in the
    // columns. The empty names are filled in as Sum of Sales and Count of Sales.
    compact.values = {PivotValue{"Sales", PivotFunc::Sum, "", PivotShowAs::Normal, std::nullopt},
                      PivotValue{"Sales", PivotFunc::Count, "", PivotShowAs::Normal, std::nullopt}};
    // Kind is field 3 and b is the second of its items, hence page 3 item 1 in the expected text.
    compact.filters = {PivotFilter{"Kind", std::vector<std::string>{"b"}}};
    PivotTable tabular;
    tabular.name = "Tabular";
    tabular.source = "Data!A1:D3";
    // F3 leaves room beside the compact table, whose label column and two value columns take A to
    // C. Both tables read the same source but are expected to have a cache each.
    tabular.anchor = orlith_core::addr::CellRef{2, 5};
    tabular.layout = PivotLayout::Tabular;
    // Grouping by month gives 14 items, 0 to 13: the twelve months and one item at either end for
    // dates outside the range.
    tabular.rows = {PivotField{"Date", PivotSort::Asc, PivotDateGroup::Months, {}}};
    tabular.values = {PivotValue{"Sales", PivotFunc::Sum, "Rank", PivotShowAs::Rank, std::nullopt}};
    book.sheet_mut(1)->pivots = {compact, tabular};
    return book;
}

// One picture in two cells and another beside them, with a dynamic-array formula, so
// that the metadata part carries both types.
Workbook pictures() {
    using orlith_model::cell::CellPicture;
    Workbook book = Workbook::make();
    Sheet& s = *book.sheet_mut(0);
    // The same shared picture goes into A1 and A2, while B1 gets its own. openpyxl does not know
    // pictures in cells, so it sees the #VALUE! that such cells carry for other readers.
    const orlith_core::Shared<CellPicture> logo(CellPicture{orlith_xlsx::testing::png_file(4, 3), "image/png", "Logo"});
    s.set_picture(0, 0, logo);
    s.set_picture(1, 0, logo);
    s.set_picture(0, 1, orlith_core::Shared<CellPicture>(
                            CellPicture{orlith_xlsx::testing::jpeg_file(2, 2), "image/jpeg", "a & b"}));
    // Multiplying a range inside SUM needs array evaluation, which makes this the dynamic-array
    // formula. The 6 is just a stored result: C4 and C5 are empty in this book.
    s.cells.set(2, 0, Cell{Value::number(6), FormulaRef(Formula::make("SUM(C4:C5*2)")), 0});
    return book;
}

// The order matters: files are passed to the script and the expected texts are joined in this
// order. Texts appear as Python prints them, in quotes and with escapes such as \r, which are
// doubled here for C++.
const std::vector<Book> BOOKS = {
    {"values.xlsx", values,
     "== values.xlsx\n"
     "sheet Data visible\n"
     "  A1 1.5\n  B1 'héllo & <x>'\n  C1 True\n  D1 '#N/A'\n  E1 '=SUM(A1:A2)'\n"
     "  A2 0.25 format '0.00%' bold fill FFFF0000\n  B2 'x_x0001_y'\n  B3 'cr\\rlf\\r\\n'\n"},
    {"layout.xlsx", layout,
     "== layout.xlsx\n"
     "name Rate = Sheet1!$A$1\n"
     "name Local in sheet 1 = Sheet1!$A$1\n"
     "sheet Sheet1 visible\n"
     "  freeze B2\n"
     "  print area ['$A$1:$C$3']\n"
     "  print titles $A:$B $1:$2\n"
     "  col B:B width 14.28125\n"
     "  row 3 height 30.0\n"
     "  A1 1\n"
     "sheet Back Room hidden\n"},
    {"features.xlsx", features,
     "== features.xlsx\n"
     "sheet Sheet1 visible\n"
     "  merge C1:D2\n"
     "  cf A1:A4 cellIs greaterThan priority 2 dxf 0 ['2']\n"
     "  cf A1:A4 dataBar priority 3 dxf None []\n"
     "  cf B1:B4 beginsWith beginsWith priority 1 dxf 0 ['LEFT(B1,LEN(\"a\"\"b\"))=\"a\"\"b\"']\n"
     "  validation E1:E4 list None \"yes,no\" None\n"
     "  validation F1 whole None 1 A1*10\n"
     "  filter A1:A4 columns 1\n"
     "  table My_Table H1:I3 style TableStyleMedium2\n"
     "  protected password 0ABC\n"
     "  page 9 landscape scale 80 left 0.7\n"
     "  row breaks [5]\n"
     "  A1 0\n  H1 'Name'\n  I1 'Qty'\n  A2 1\n  A3 2\n  A4 3\n"
     "  A6 'https://example.com/a' link https://example.com/a top\n"
     "  B6 None comment 'Ann' 'a note'\n"
     "  A7 'Sheet1!B2' link None Sheet1!B2\n"
     "  B7 None comment 'tc={00000000-0000-4000-8001-000000000001}' 'a note\\nBo: a reply'\n"},
    {"charts.xlsx", charts,
     "== charts.xlsx\n"
     "sheet Sheet1 visible\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    BarChart col clustered\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "    LineChart standard\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "    BarChart bar stacked\n"
     "      series - literal literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    LineChart standard\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "      series - literal literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    PieChart\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "      series - literal literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    DoughnutChart\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "      series - literal literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    AreaChart stacked\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "      series - literal literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    ScatterChart lineMarker\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "      series - literal literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    BubbleChart\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3 sizes Sheet1!$A$1:$A$3\n"
     "      series - literal A:A sizes A:A\n"
     "      series - literal Nowhere!A1 sizes Nowhere!A1\n"
     "      series - literal literal sizes literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    RadarChart marker\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "      series - literal literal\n"
     "  chart at A1:A1 title 'Sales|by <quarter>'\n"
     "    StockChart\n"
     "      series Sheet1!$A$1 literal Sheet1!$A$1:$A$3\n"
     "      series - literal A:A\n"
     "      series - literal Nowhere!A1\n"
     "      series - literal literal\n"
     "  A1 'Q<1>'\n"
     "  A2 2\n"
     "  A3 '#DIV/0!'\n"},
    // openpyxl leaves extended charts out.
    {"drawings.xlsx", drawings,
     "== drawings.xlsx\n"
     "name _xlchart.v1.0 = Data!$B$2:$B$4\n"
     "name _xlchart.v1.1 = Data!$B$1\n"
     "name _xlchart.v1.2 = Data!$A$2:$A$4\n"
     "name _xlchart.v1.3 = Data!$B$2:$B$4\n"
     "name _xlchart.v1.4 = Data!$B$1\n"
     "sheet Data visible\n"
     "  A1 'h0'\n"
     "  B1 'h1'\n"
     "  C1 'h2'\n"
     "  D1 'h3'\n"
     "  A2 10\n"
     "  B2 11\n"
     "  C2 12\n"
     "  D2 13\n"
     "  A3 20\n"
     "  B3 21\n"
     "  C3 22\n"
     "  D3 23\n"
     "  A4 30\n"
     "  B4 31\n"
     "  C4 32\n"
     "  D4 33\n"
     "sheet Drawn visible\n"
     "  images 2 at B2:C4 E2:F4\n"
     "  chart at B6:F16 title 'ColumnClustered & co'\n"
     "    BarChart col clustered\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B18:F28 title 'ColumnStacked & co'\n"
     "    BarChart col stacked\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B30:F40 title 'ColumnStacked100 & co'\n"
     "    BarChart col percentStacked\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B42:F52 title 'BarClustered & co'\n"
     "    BarChart bar clustered\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B54:F64 title 'BarStacked & co'\n"
     "    BarChart bar stacked\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B66:F76 title 'BarStacked100 & co'\n"
     "    BarChart bar percentStacked\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B78:F88 title 'Line & co'\n"
     "    LineChart standard\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B90:F100 title 'LineMarkers & co'\n"
     "    LineChart standard\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B102:F112 title 'LineStacked & co'\n"
     "    LineChart stacked\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B114:F124 title 'Pie & co'\n"
     "    PieChart\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B126:F136 title 'Doughnut & co'\n"
     "    DoughnutChart\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B138:F148 title 'Area & co'\n"
     "    AreaChart standard\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B150:F160 title 'AreaStacked & co'\n"
     "    AreaChart stacked\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B162:F172 title 'Scatter & co'\n"
     "    ScatterChart lineMarker\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B174:F184 title 'ScatterLines & co'\n"
     "    ScatterChart lineMarker\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B186:F196 title 'Bubble & co'\n"
     "    BubbleChart\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4 sizes Data!$D$2:$D$4\n"
     "  chart at B198:F208 title 'Radar & co'\n"
     "    RadarChart marker\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "  chart at B210:F220 title 'Stock & co'\n"
     "    StockChart\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "      series Data!$C$1 Data!$A$2:$A$4 Data!$C$2:$C$4\n"
     "      series Data!$D$1 Data!$A$2:$A$4 Data!$D$2:$D$4\n"
     "  chart at B222:F232 title 'Combo & co'\n"
     "    BarChart col clustered\n"
     "      series Data!$B$1 Data!$A$2:$A$4 Data!$B$2:$B$4\n"
     "    LineChart standard\n"
     "      series Data!$C$1 Data!$A$2:$A$4 Data!$C$2:$C$4\n"},
    // openpyxl does not read the Rank extension, so it sees a plain sum.
    {"pivots.xlsx", pivots,
     "== pivots.xlsx\n"
     "sheet Data visible\n"
     "  A1 'Region'\n  B1 'Date'\n  C1 'Sales'\n  D1 'Kind'\n"
     "  A2 'East'\n  B2 45336\n  C2 10.5\n  D2 'a'\n  A3 'West'\n  B3 45376\n  C3 21\n  D3 'b'\n"
     "sheet Report visible\n"
     "  pivot Compact cache 1 at A3 rows [0] cols [-2]\n"
     "    source Data!A1:D3 fields ['Region', 'Date', 'Sales', 'Kind']\n"
     "    page 3 item 1\n"
     "    field 0 axisRow items 0 1 default\n"
     "    field 3 axisPage items 0 1 default\n"
     "    data 'Sum of Sales' fld 2 sum normal base 0\n"
     "    data 'Count of Sales' fld 2 count normal base 0\n"
     "  pivot Tabular cache 2 at F3 rows [1] cols []\n"
     "    source Data!A1:D3 fields ['Region', 'Date', 'Sales', 'Kind']\n"
     "    field 1 axisRow items 0 1 2 3 4 5 6 7 8 9 10 11 12 13 default\n"
     "    data 'Rank' fld 2 sum normal base 1\n"},
    {"pictures.xlsx", pictures,
     "== pictures.xlsx\n"
     "sheet Sheet1 visible\n"
     "  A1 '#VALUE!'\n  B1 '#VALUE!'\n  A2 '#VALUE!'\n  A3 '=SUM(C4:C5*2)'\n"},
};

}  // namespace

// Writes the books to disk, describes them in one run of the script and compares the whole output
// with the joined expectations.
TEST(WriterOracle, OpenpyxlReadsWhatWasBuiltAndXmllintPassesEveryPart) {
    const char* keep = std::getenv("ORLITH_KEEP_XLSX");
    // Without the variable the books go to a fixed folder under the system's temporary directory,
    // where a later run overwrites them. Other files lying there do not matter, because the script
    // gets its files by name.
    const std::filesystem::path dir =
        keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path() / "orlith_writer_oracle";
    std::filesystem::create_directories(dir);
    std::string files;
    for (const Book& b : BOOKS) {
        const auto bytes = write::write_xlsx(b.build(), XlsxKind::Xlsx);
        // The bytes are read right below, so a failed write has to end the test here; the message
        // names the book.
        ASSERT_TRUE(bytes) << b.file;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the script opens the file. Binary mode keeps the platform from changing line ends
        // inside the zip.
        std::ofstream(dir / b.file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                            static_cast<std::streamsize>(bytes->size()));
        // The quotes keep a path with spaces as one argument for the shell.
        files += " '" + (dir / b.file).string() + "'";
    }
    // Debian's interpreter, which has python3-openpyxl, whatever python3 comes first on the path.
    const std::string out = orlith_test::command_output("/usr/bin/python3 " ORLITH_TESTS_DIR "/oracle/describe_openpyxl.py" + files + " 2>&1");
    // Each expected text ends with a line feed and the next begins with its == header, so they can
    // be joined with nothing between them.
    std::string expected;
    for (const Book& b : BOOKS) expected += b.expected;
    // The command sends its error output to the same stream, so a message from the script or a
    // tool it runs also makes this comparison fail and appears in the difference.
    EXPECT_EQ(out, expected);
}
