#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/col_width.h"
#include "orlith_xlsx/sheet_write/table_columns.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

using namespace orlith_xlsx;
using orlith_core::Shared;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::LineInfo;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

namespace {

orlith_model::style::Style style_with_format(std::string_view code) {
    orlith_model::style::Style style;
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(code));
    return style;
}

constexpr std::string_view HEAD =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

std::string sheet_xml(const Workbook& book, write::Out& out, bool selected = false) {
    return sheet_write::write_sheet(book, 0, selected, out).xml;
}

std::string sheet_xml(const Workbook& book) {
    write::Out out;
    return sheet_xml(book, out);
}

// The text from the first `open` to the end of the first `close` after it.
std::string between(const std::string& text, std::string_view open, std::string_view close) {
    const auto from = text.find(open);
    if (from == std::string::npos) return "(no " + std::string(open) + ")";
    const auto to = text.find(close, from);
    if (to == std::string::npos) return "(no " + std::string(close) + ")";
    return text.substr(from, to + close.size() - from);
}

Cell formula_cell(std::string_view text, Value value = {}) { return Cell{value, FormulaRef(Formula::make(text)), 0}; }

orlith_model::features::TableColumn named(std::string name) {
    orlith_model::features::TableColumn column;
    column.name = std::move(name);
    return column;
}

Array column(std::vector<Value> values) { return Array::column(std::move(values)); }

}  // namespace

TEST(SheetWriteHead, EmptySheetWritesOnlyWhatIsNotDefault) {
    EXPECT_EQ(sheet_xml(Workbook::make()),
              std::string(HEAD) +
                  "<dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"><selection activeCell=\"A1\" "
                  "sqref=\"A1\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
                  "<sheetData></sheetData><pageMargins left=\"0.7\" right=\"0.7\" "
                  "top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>");
    write::Out out;
    const auto past = sheet_write::write_sheet(Workbook::make(), 1, false, out);
    EXPECT_EQ(past.xml, "");
    EXPECT_TRUE(past.rels.empty());
}

TEST(SheetWriteHead, SheetPropertiesAndDimension) {
    struct Case {
        const char* name;
        std::function<void(Sheet&)> set;
        const char* sheet_pr;  // "" when none
        const char* dimension;
    };
    const std::vector<Case> cases = {
        {"table header only", [](Sheet& s) {
             Table t;
             t.range = *RangeRef::parse("C3:E6");
             t.header_row = true;
             s.tables.push_back(t);
         }, "", "C3:E3"},
        {"spill beyond the anchor", [](Sheet& s) {
             s.cells.set(1, 1, formula_cell("SEQUENCE(3)", Value::number(1)));
             s.spill_ranges.make_mut().set({1, 1}, Shared<Array>(column({Value::number(1), Value::number(2), Value::number(3)})));
         }, "", "B2:B4"},
        {"one stored cell", [](Sheet& s) { s.cells.set(2, 1, Cell{Value::number(1), {}, 0}); }, "", "B3"},
        {"picture does not widen", [](Sheet& s) {
             s.cells.set(0, 0, Cell{Value::number(1), {}, 0});
             s.cell_pictures.make_mut().emplace(CellRef{5, 5}, Shared<orlith_model::cell::CellPicture>());
         }, "", "A1"},
        {"tab colour and fit to page", [](Sheet& s) {
             s.tab_color = orlith_model::style::Color::Rgb(0xFF0000);
             s.print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
         }, "<sheetPr><tabColor rgb=\"FFFF0000\"/><pageSetUpPr fitToPage=\"1\"/></sheetPr>", "A1"},
    };
    for (const auto& c : cases) {
        auto book = Workbook::make();
        c.set(*book.sheet_mut(0));
        const auto xml = sheet_xml(book);
        EXPECT_EQ(xml.find("<sheetPr>") == std::string::npos ? "" : between(xml, "<sheetPr>", "</sheetPr>"),
                  c.sheet_pr)
            << c.name;
        EXPECT_EQ(between(xml, "<dimension", "/>"), "<dimension ref=\"" + std::string(c.dimension) + "\"/>") << c.name;
    }
}

TEST(SheetWriteHead, ViewsPanesAndSelection) {
    struct Case {
        const char* name;
        std::function<void(Sheet&)> set;
        bool selected;
        const char* views;
    };
    const std::vector<Case> cases = {
        {"zoom 9", [](Sheet& s) { s.zoom = 9; }, false,
         "<sheetView workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/></sheetView>"},
        {"zoom 401", [](Sheet& s) { s.zoom = 401; }, false,
         "<sheetView workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/></sheetView>"},
        {"zoom 10", [](Sheet& s) { s.zoom = 10; }, false,
         "<sheetView zoomScale=\"10\" zoomScaleNormal=\"10\" workbookViewId=\"0\"><selection activeCell=\"A1\" "
         "sqref=\"A1\"/></sheetView>"},
        {"zoom 400", [](Sheet& s) { s.zoom = 400; }, false,
         "<sheetView zoomScale=\"400\" zoomScaleNormal=\"400\" workbookViewId=\"0\"><selection activeCell=\"A1\" "
         "sqref=\"A1\"/></sheetView>"},
        {"every flag", [](Sheet& s) {
             s.show_gridlines = false;
             s.show_headings = false;
             s.show_formulas = true;
             s.show_zeros = false;
             s.right_to_left = true;
             s.view = orlith_model::sheet::SheetViewMode::PageBreakPreview;
             s.view_top_left = {9, 3};
             s.view_active = {10, 4};
         }, true,
         "<sheetView tabSelected=\"1\" showGridLines=\"0\" showRowColHeaders=\"0\" showFormulas=\"1\" showZeros=\"0\" "
         "rightToLeft=\"1\" view=\"pageBreakPreview\" topLeftCell=\"D10\" workbookViewId=\"0\"><selection "
         "activeCell=\"E11\" sqref=\"E11\"/></sheetView>"},
        {"two frozen rows", [](Sheet& s) { s.freeze = std::pair<std::uint32_t, std::uint32_t>{2, 0}; }, false,
         "<sheetView workbookViewId=\"0\"><pane ySplit=\"2\" topLeftCell=\"A3\" activePane=\"bottomLeft\" "
         "state=\"frozen\"/><selection pane=\"bottomLeft\" activeCell=\"A1\" sqref=\"A1\"/></sheetView>"},
        {"one frozen column", [](Sheet& s) { s.freeze = std::pair<std::uint32_t, std::uint32_t>{0, 1}; }, false,
         "<sheetView workbookViewId=\"0\"><pane xSplit=\"1\" topLeftCell=\"B1\" activePane=\"topRight\" "
         "state=\"frozen\"/><selection pane=\"topRight\" activeCell=\"A1\" sqref=\"A1\"/></sheetView>"},
        {"both frozen, scrolled beyond", [](Sheet& s) {
             s.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 1};
             s.view_top_left = {9, 3};
         }, false,
         "<sheetView workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"1\" topLeftCell=\"D10\" "
         "activePane=\"bottomRight\" state=\"frozen\"/><selection pane=\"bottomRight\" activeCell=\"A1\" "
         "sqref=\"A1\"/></sheetView>"},
        {"freeze 0 0", [](Sheet& s) {
             s.freeze = std::pair<std::uint32_t, std::uint32_t>{0, 0};
             s.view_top_left = {9, 3};
         }, false, "<sheetView workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/></sheetView>"},
    };
    for (const auto& c : cases) {
        auto book = Workbook::make();
        c.set(*book.sheet_mut(0));
        write::Out out;
        EXPECT_EQ(between(sheet_xml(book, out, c.selected), "<sheetView ", "</sheetView>"), c.views) << c.name;
    }
}

TEST(SheetWriteHead, FileWidths) {
    const std::vector<std::pair<float, double>> cases = {
        {0, 0}, {1, 0.07421875}, {12, 1.7109375}, {13, 1.8515625}, {64, 9.140625}, {100, 14.28125},
        {1790, 255.64453125}, {5000, 255.64453125}, {-3, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [px, width] : cases) EXPECT_EQ(sheet_write::file_width(px), width) << px;
}

TEST(SheetWriteHead, FormatPropertiesAndColumns) {
    struct Case {
        const char* name;
        std::function<void(Sheet&)> set;
        const char* format_pr;
        const char* cols;  // "" when none
    };
    LineInfo wide;
    wide.size = 100.0f;
    const std::vector<Case> cases = {
        {"defaults", [](Sheet&) {}, "<sheetFormatPr defaultRowHeight=\"15\"/>", ""},
        {"wider default, taller rows", [](Sheet& s) {
             s.default_col_width = 100;
             s.default_row_height = 21;
         }, "<sheetFormatPr defaultColWidth=\"14.28125\" defaultRowHeight=\"15.75\" customHeight=\"1\"/>", ""},
        {"hidden E ends the run", [&](Sheet& s) {
             auto& cols = s.cols.make_mut();
             for (std::uint32_t c = 1; c <= 3; ++c) cols[c] = wide;
             cols[4] = LineInfo{.size = 100.0f, .hidden = true, .outline = 0, .collapsed = false, .style = std::nullopt, .custom = false, .file_size = std::nullopt};
         }, "<sheetFormatPr defaultRowHeight=\"15\"/>",
         "<cols><col min=\"2\" max=\"4\" width=\"14.28125\" customWidth=\"1\"/><col min=\"5\" max=\"5\" "
         "width=\"14.28125\" hidden=\"1\" customWidth=\"1\"/></cols>"},
        {"a gap ends the run", [&](Sheet& s) {
             auto& cols = s.cols.make_mut();
             cols[1] = wide;
             cols[3] = wide;
         }, "<sheetFormatPr defaultRowHeight=\"15\"/>",
         "<cols><col min=\"2\" max=\"2\" width=\"14.28125\" customWidth=\"1\"/><col min=\"4\" max=\"4\" "
         "width=\"14.28125\" customWidth=\"1\"/></cols>"},
        {"outline 9, style past the table, beyond the sheet", [](Sheet& s) {
             auto& cols = s.cols.make_mut();
             cols[0] = LineInfo{.size = std::nullopt, .hidden = false, .outline = 9, .collapsed = true, .style = 1, .custom = false, .file_size = std::nullopt};
             cols[20000] = LineInfo{.size = std::nullopt, .hidden = true, .outline = 0, .collapsed = false, .style = std::nullopt, .custom = false, .file_size = std::nullopt};
         }, "<sheetFormatPr defaultRowHeight=\"15\" outlineLevelCol=\"9\"/>",
         "<cols><col min=\"1\" max=\"1\" width=\"9.140625\" style=\"0\" outlineLevel=\"7\" collapsed=\"1\"/></cols>"},
        {"row outline is not capped", [](Sheet& s) { s.rows.make_mut()[4] = LineInfo{.size = std::nullopt, .hidden = false, .outline = 9, .collapsed = false, .style = std::nullopt, .custom = false, .file_size = std::nullopt}; },
         "<sheetFormatPr defaultRowHeight=\"15\" outlineLevelRow=\"9\"/>", ""},
    };
    for (const auto& c : cases) {
        auto book = Workbook::make();
        c.set(*book.sheet_mut(0));
        const auto xml = sheet_xml(book);
        EXPECT_EQ(between(xml, "<sheetFormatPr", "/>"), c.format_pr) << c.name;
        EXPECT_EQ(xml.find("<cols>") == std::string::npos ? "" : between(xml, "<cols>", "</cols>"), c.cols) << c.name;
    }
}

TEST(TableColumns, NamesAreUniqueIgnoringCase) {
    struct Case {
        std::vector<std::string> given;
        std::uint32_t width;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"Sales", "sales", "Sales"}, 3, {"Sales", "sales2", "Sales3"}},
        {{"A", "  ", " B"}, 4, {"A", "Column2", " B", "Column4"}},
        {{"Column2", ""}, 2, {"Column2", "Column22"}},
        {{"x2", "X", "x"}, 3, {"x2", "X", "x3"}},
        {{"İ", "i̇"}, 2, {"İ", "i̇2"}},
    };
    for (const auto& c : cases) {
        Table t;
        t.range = RangeRef{{0, 0}, {3, c.width - 1}};
        for (const auto& name : c.given) t.columns.push_back(named(name));
        EXPECT_EQ(sheet_write::table_columns(t), c.expected) << c.given.front();
    }
}

TEST(TableColumns, ManyEqualNamesAreNumberedInTurn) {
    Table t;
    t.range = RangeRef{{0, 0}, {1, 16383}};
    t.columns.assign(16384, named("Name"));
    const auto names = sheet_write::table_columns(t);
    ASSERT_EQ(names.size(), 16384u);
    EXPECT_EQ(names[0], "Name");
    EXPECT_EQ(names[1], "Name2");
    EXPECT_EQ(names[16383], "Name16384");
}

TEST(SheetWriteRows, RecordsWithoutCells) {
    struct Case {
        const char* name;
        LineInfo info;
        const char* data;
    };
    const std::vector<Case> cases = {
        {"nothing set", LineInfo{}, "<sheetData></sheetData>"},
        {"custom only", LineInfo{.size = std::nullopt, .hidden = false, .outline = 0, .collapsed = false, .style = std::nullopt, .custom = true, .file_size = std::nullopt}, "<sheetData><row r=\"3\"/></sheetData>"},
        {"20 px fitted", LineInfo{.size = 20.0f, .hidden = false, .outline = 0, .collapsed = false, .style = std::nullopt, .custom = false, .file_size = std::nullopt}, "<sheetData><row r=\"3\" ht=\"15\"/></sheetData>"},
        {"21 px set", LineInfo{.size = 21.0f, .hidden = false, .outline = 0, .collapsed = false, .style = std::nullopt, .custom = true, .file_size = std::nullopt},
         "<sheetData><row r=\"3\" ht=\"15.75\" customHeight=\"1\"/></sheetData>"},
        {"outline 9, hidden, collapsed", LineInfo{.size = std::nullopt, .hidden = true, .outline = 9, .collapsed = true, .style = std::nullopt, .custom = false, .file_size = std::nullopt},
         "<sheetData><row r=\"3\" hidden=\"1\" outlineLevel=\"7\" collapsed=\"1\"/></sheetData>"},
        {"style past the table", LineInfo{.size = std::nullopt, .hidden = false, .outline = 0, .collapsed = false, .style = 5, .custom = false, .file_size = std::nullopt},
         "<sheetData><row r=\"3\" s=\"0\" customFormat=\"1\"/></sheetData>"},
    };
    for (const auto& c : cases) {
        auto book = Workbook::make();
        book.sheet_mut(0)->rows.make_mut()[2] = c.info;
        EXPECT_EQ(between(sheet_xml(book), "<sheetData>", "</sheetData>"), c.data) << c.name;
    }
}

TEST(SheetWriteCells, ValuesAndFormulas) {
    struct Case {
        const char* name;
        Cell cell;
        const char* xml;
    };
    const std::vector<Case> cases = {
        {"number", Cell{Value::number(1.5), {}, 0}, "<c r=\"B2\"><v>1.5</v></c>"},
        {"text", Cell{Value::from("hi"), {}, 0}, "<c r=\"B2\" t=\"s\"><v>0</v></c>"},
        {"bool", Cell{Value::boolean(true), {}, 0}, "<c r=\"B2\" t=\"b\"><v>1</v></c>"},
        {"error", Cell{Value::error(CellError::Div0), {}, 0}, "<c r=\"B2\" t=\"e\"><v>#DIV/0!</v></c>"},
        {"#SPILL!", Cell{Value::error(CellError::Spill), {}, 0}, "<c r=\"B2\" t=\"e\"><v>#VALUE!</v></c>"},
        {"#CALC!", Cell{Value::error(CellError::Calc), {}, 0}, "<c r=\"B2\" t=\"e\"><v>#VALUE!</v></c>"},
        {"#CIRC!", Cell{Value::error(CellError::Circ), {}, 0}, "<c r=\"B2\"><v>0</v></c>"},
        {"style only", Cell{Value(), {}, 1}, "<c r=\"B2\" s=\"1\"/>"},
        {"style past the table", Cell{Value::number(2), {}, 9}, "<c r=\"B2\"><v>2</v></c>"},
        {"array", Cell{Value::from(*Array::make(2, 2, {Value::number(1), Value::number(2), Value::number(3),
                                                        Value::number(4)})), {}, 0},
         "<c r=\"B2\"><v>1</v></c>"},
        {"array in an array", Cell{Value::from(Array::row({Value::from(Array::row({Value::from("in")}))})), {}, 0},
         "<c r=\"B2\" t=\"s\"><v>0</v></c>"},
        {"empty array", Cell{Value::from(Array{0, 0, {}}), {}, 0}, "<c r=\"B2\"/>"},
        {"formula with text", formula_cell("\"a\"&\"<\"", Value::from("a<")),
         "<c r=\"B2\" t=\"str\"><f>\"a\"&amp;\"&lt;\"</f><v>a&lt;</v></c>"},
        {"formula without value", formula_cell("1+1"), "<c r=\"B2\"><f>1+1</f></c>"},
        {"formula with bool", formula_cell("TRUE()", Value::boolean(false)),
         "<c r=\"B2\" t=\"b\"><f>TRUE()</f><v>0</v></c>"},
        {"formula with #SPILL!", formula_cell("A1", Value::error(CellError::Spill)),
         "<c r=\"B2\" t=\"e\"><f>A1</f><v>#VALUE!</v></c>"},
        {"needs an array", formula_cell("SUM(A1:A3*2)", Value::number(6)),
         "<c r=\"B2\" cm=\"1\"><f t=\"array\" ref=\"B2\">SUM(A1:A3*2)</f><v>6</v></c>"},
    };
    for (const auto& c : cases) {
        auto book = Workbook::make();
        book.styles.intern(style_with_format("0.0"));
        book.sheet_mut(0)->cells.set(1, 1, c.cell);
        write::Out out;
        const auto xml = sheet_xml(book, out);
        EXPECT_EQ(between(xml, "<c ", "</row>"), std::string(c.xml) + "</row>") << c.name;
        EXPECT_EQ(out.full_calc_on_load, std::string_view(c.name) == "formula without value") << c.name;
        EXPECT_EQ(out.dynamic_arrays, std::string_view(c.name) == "needs an array") << c.name;
    }
}

TEST(SheetWriteCells, SharedStringsCountEveryUse) {
    write::Sst sst;
    EXPECT_EQ(sst.index("a"), 0u);
    EXPECT_EQ(sst.index(orlith_core::SharedStr("b")), 1u);
    EXPECT_EQ(sst.index("a"), 0u);
    EXPECT_EQ(sst.count, 3u);
    EXPECT_EQ(sst.strings.size(), 2u);
}

TEST(SheetWriteCells, SpillsArraysAndHeaders) {
    auto book = Workbook::make();
    Sheet& s = *book.sheet_mut(0);
    // A spill over A1:A3 whose A3 holds its own value; a fixed array at C1:D2.
    s.cells.set(0, 0, formula_cell("SEQUENCE(3)", Value::number(1)));
    s.cells.set(2, 0, Cell{Value::number(99), {}, 0});
    s.spill_ranges.make_mut().set({0, 0}, Shared<Array>(column({Value::number(1), Value::number(2), Value::number(3)})));
    Formula fixed = Formula::make("B1:B2");
    fixed.array = *RangeRef::parse("C1:D2");
    s.cells.set(0, 2, Cell{Value::number(5), FormulaRef(fixed), 0});
    // A header row at F1:G2 over a formula and a number.
    Table t;
    t.range = *RangeRef::parse("F1:G2");
    t.header_row = true;
    t.columns = {named("Name"), named("name")};
    s.tables.push_back(t);
    s.cells.set(0, 5, formula_cell("1+1", Value::number(2)));
    s.cells.set(0, 6, Cell{Value::number(7), {}, 0});
    write::Out out;
    EXPECT_EQ(between(sheet_xml(book, out), "<sheetData>", "</sheetData>"),
              "<sheetData><row r=\"1\"><c r=\"A1\" cm=\"1\"><f t=\"array\" ref=\"A1:A3\">_xlfn.SEQUENCE(3)</f><v>1</v></c>"
              "<c r=\"C1\"><f t=\"array\" ref=\"C1:D2\">B1:B2</f><v>5</v></c>"
              "<c r=\"F1\" t=\"s\"><v>0</v></c><c r=\"G1\" t=\"s\"><v>1</v></c></row>"
              "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row><row r=\"3\"><c r=\"A3\"><v>99</v></c></row></sheetData>");
    ASSERT_EQ(out.sst.strings.size(), 2u);
    EXPECT_EQ(out.sst.strings[1].view(), "name2");
    EXPECT_TRUE(out.dynamic_arrays);
}

TEST(SheetWriteCells, PicturesAreNumberedByIdentityAcrossSheets) {
    using orlith_model::cell::CellPicture;
    auto book = Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(Sheet::make("Two")));
    const Shared<CellPicture> first(CellPicture{{1, 2, 3}, "image/png", ""});
    const Shared<CellPicture> equal_bytes(CellPicture{{1, 2, 3}, "image/png", ""});
    book.sheet_mut(0)->set_picture(0, 0, first);
    book.sheet_mut(0)->set_picture(1, 0, first);
    book.sheet_mut(1)->set_picture(0, 0, first);
    book.sheet_mut(1)->set_picture(0, 1, equal_bytes);
    write::Out out;
    const auto one = sheet_write::write_sheet(book, 0, false, out).xml;
    const auto two = sheet_write::write_sheet(book, 1, false, out).xml;
    EXPECT_EQ(between(one, "<sheetData>", "</sheetData>"),
              "<sheetData><row r=\"1\"><c r=\"A1\" t=\"e\" vm=\"1\"><v>#VALUE!</v></c></row><row r=\"2\"><c r=\"A2\" "
              "t=\"e\" vm=\"1\"><v>#VALUE!</v></c></row></sheetData>");
    EXPECT_EQ(between(two, "<sheetData>", "</sheetData>"),
              "<sheetData><row r=\"1\"><c r=\"A1\" t=\"e\" vm=\"1\"><v>#VALUE!</v></c><c r=\"B1\" t=\"e\" "
              "vm=\"2\"><v>#VALUE!</v></c></row></sheetData>");
    EXPECT_EQ(out.pictures.pictures.size(), 2u);
}
