#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/abs_range.h"
#include "orlith_xlsx/write/write_xlsx.h"

using namespace orlith_xlsx;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::Visibility;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;

namespace {

orlith_model::style::Style style_with_format(std::string_view code) {
    orlith_model::style::Style style;
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(code));
    return style;
}

Workbook book_of(std::vector<std::string> names) {
    Workbook book = Workbook::make();
    book.sheets.clear();
    for (auto& name : names) book.sheets.push_back(SheetHandle(Sheet::make(std::move(name))));
    return book;
}

std::vector<std::uint8_t> saved(const Workbook& book, XlsxKind kind = XlsxKind::Xlsx) {
    auto bytes = write::write_xlsx(book, kind);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().display());
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

std::vector<std::string> entries(const std::vector<std::uint8_t>& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    std::vector<std::string> names;
    if (zip == nullptr) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) names.emplace_back(zip_get_name(zip, i, 0));
    zip_discard(zip);
    return names;
}

std::string part(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    auto package = package::Package::open(bytes);
    if (!package) return "(no package)";
    auto text = package->read_limited(name, 1u << 30);
    return text && *text ? std::move(**text) : "(no " + std::string(name) + ")";
}

std::string between(const std::string& text, std::string_view open, std::string_view close) {
    const auto from = text.find(open);
    if (from == std::string::npos) return "(no " + std::string(open) + ")";
    const auto to = text.find(close, from);
    return to == std::string::npos ? "(no close)" : text.substr(from, to + close.size() - from);
}

}  // namespace

TEST(WriteXlsx, RefusesWhatTheFormatCannotHold) {
    struct Case {
        std::vector<std::string> names;
        std::string detail;  // empty: saved
    };
    const std::string tail = "; rename the sheet before saving as XLSX";
    const std::string accented31 = "ééééééééééééééééééééééééééééééé";
    const std::vector<Case> cases = {
        {{}, "a workbook needs at least one sheet"},
        {{"Data", "data"}, "sheet name \"data\" is used by another sheet" + tail},
        {{"Été", "été"}, ""},
        {{accented31}, ""},
        {{accented31 + "e"}, "sheet name \"" + accented31 + "e\" is longer than 31 characters" + tail},
        {{"Q1", "Q1/Q2"}, "sheet name \"Q1/Q2\" contains one of : \\ / ? * [ ]" + tail},
        {{""}, "sheet name \"\" is blank" + tail},
        {{"   "}, ""},
    };
    for (const auto& c : cases) {
        const auto result = write::write_xlsx(book_of(c.names), XlsxKind::Xlsx);
        if (c.detail.empty()) {
            EXPECT_TRUE(result) << c.names.front();
            continue;
        }
        ASSERT_FALSE(result) << c.detail;
        EXPECT_EQ(result.error(), IoError::invalid(c.detail));
    }
}

TEST(WriteXlsx, RefusesAPictureCellWithAFormula) {
    auto book = book_of({"S"});
    book.sheet_mut(0)->cell_pictures.make_mut().emplace(orlith_core::addr::CellRef{0, 0},
                                                          orlith_core::Shared<orlith_model::cell::CellPicture>());
    book.sheet_mut(0)->cells.set(0, 0, Cell{Value(), FormulaRef(Formula::make("1")), 0});
    const auto result = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), IoError::invalid("a static cell picture cannot also contain a formula"));
}

TEST(WriteXlsx, PlainCellsGiveTheFixedEntriesInOrder) {
    auto book = book_of({"One", "Two"});
    book.sheet_mut(0)->cells.set(0, 0, Cell{Value::from("a"), {}, 0});
    book.sheet_mut(1)->cells.set(0, 0, Cell{Value::from("b"), {}, 0});
    book.sheet_mut(1)->cells.set(1, 0, Cell{Value::from("a"), {}, 0});
    const auto bytes = saved(book);
    EXPECT_EQ(entries(bytes), (std::vector<std::string>{
                                  "[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "docProps/app.xml",
                                  "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                  "xl/worksheets/sheet2.xml", "xl/styles.xml", "xl/theme/theme1.xml",
                                  "xl/sharedStrings.xml"}));
    EXPECT_EQ(part(bytes, "xl/sharedStrings.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst "
              "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" "
              "uniqueCount=\"2\"><si><t>a</t></si><si><t>b</t></si></sst>");
    EXPECT_EQ(part(bytes, "docProps/core.xml").find("dcterms:created"), std::string::npos);
}

TEST(WriteXlsx, OptionalPartsFollowWhatTheWorkbookHolds) {
    auto checkbox = book_of({"S"});
    checkbox.styles.intern(style_with_format("checkbox"));
    const auto bags = part(saved(checkbox), "xl/featurePropertyBag/featurePropertyBag.xml");
    EXPECT_NE(bags.find("<FeaturePropertyBags xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2022/"
                        "featurepropertybag\" count=\"4\"><bag type=\"Checkbox\"/>"),
              std::string::npos);

    auto dynamic = book_of({"S"});
    dynamic.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(6), FormulaRef(Formula::make("SUM(A2:A3*2)")), 0});
    const auto with_metadata = saved(dynamic);
    EXPECT_NE(part(with_metadata, "xl/metadata.xml").find("<cellMetadata count=\"1\"><bk><rc t=\"1\" v=\"0\"/>"),
              std::string::npos);
    EXPECT_NE(part(with_metadata, "xl/_rels/workbook.xml.rels").find("metadata.xml"), std::string::npos);

    auto macro = book_of({"S"});
    macro.vba_project = std::vector<std::uint8_t>{1, 2, 3};
    for (const auto kind : {XlsxKind::Xlsx, XlsxKind::Xlsm, XlsxKind::Xltx, XlsxKind::Xltm}) {
        const auto bytes = saved(macro, kind);
        const bool macro_kind = kind == XlsxKind::Xlsm || kind == XlsxKind::Xltm;
        EXPECT_EQ(part(bytes, "xl/vbaProject.bin") == std::string("\1\2\3"), macro_kind) << int(kind);
        EXPECT_EQ(part(bytes, "xl/_rels/workbook.xml.rels").find("vbaProject") != std::string::npos, macro_kind);
    }
    const std::vector<std::pair<XlsxKind, std::string>> types = {
        {XlsxKind::Xlsx, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
        {XlsxKind::Xlsm, "application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
        {XlsxKind::Xltx, "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
        {XlsxKind::Xltm, "application/vnd.ms-excel.template.macroEnabled.main+xml"},
    };
    for (const auto& [kind, type] : types) {
        EXPECT_NE(part(saved(book_of({"S"}), kind), "[Content_Types].xml")
                      .find("<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + type + "\"/>"),
                  std::string::npos)
            << type;
    }
}

TEST(WriteXlsx, WorkbookPartSheetsStatesAndActiveTab) {
    struct Case {
        const char* name;
        std::vector<Visibility> states;
        std::uint64_t active;
        const char* views_and_sheets;
    };
    const std::vector<Case> cases = {
        {"active second sheet hidden", {Visibility::Visible, Visibility::Hidden}, 1,
         "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets><sheet name=\"S1\" sheetId=\"1\" "
         "r:id=\"rId1\"/><sheet name=\"S2\" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/></sheets>"},
        {"every sheet hidden", {Visibility::Hidden, Visibility::VeryHidden, Visibility::Hidden}, 2,
         "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets><sheet name=\"S1\" sheetId=\"1\" "
         "r:id=\"rId1\"/><sheet name=\"S2\" sheetId=\"2\" state=\"veryHidden\" r:id=\"rId2\"/><sheet name=\"S3\" "
         "sheetId=\"3\" state=\"hidden\" r:id=\"rId3\"/></sheets>"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.states.size(); ++i) names.push_back("S" + std::to_string(i + 1));
        auto book = book_of(names);
        for (std::size_t i = 0; i < c.states.size(); ++i) book.sheet_mut(i)->visibility = c.states[i];
        book.active_sheet = c.active;
        const auto bytes = saved(book);
        EXPECT_EQ(between(part(bytes, "xl/workbook.xml"), "<bookViews>", "</sheets>"), c.views_and_sheets) << c.name;
        EXPECT_NE(part(bytes, "xl/worksheets/sheet1.xml").find("tabSelected=\"1\""), std::string::npos) << c.name;
    }
}

TEST(WriteXlsx, DefinedNamesAndPrintNames) {
    auto book = book_of({"Sheet1", "My Sheet"});
    book.names = {
        DefinedName{.name = "Total", .scope = std::nullopt, .formula = "Sheet1!$A$1", .comment = "", .hidden = false},
        DefinedName{.name = "TOTAL", .scope = std::nullopt, .formula = "Sheet1!$A$2", .comment = "", .hidden = false},
        DefinedName{.name = "Total", .scope = 0, .formula = "1<2", .comment = "a \"c\"", .hidden = true},
        DefinedName{.name = "", .scope = std::nullopt, .formula = "1", .comment = "", .hidden = false},
        DefinedName{.name = "Lost", .scope = 7, .formula = "1", .comment = "", .hidden = false},
        DefinedName{.name = "Seq", .scope = std::nullopt, .formula = "SEQUENCE(2)", .comment = "", .hidden = false},
    };
    auto& print = book.sheet_mut(0)->print;
    print.title_cols = std::pair<std::uint32_t, std::uint32_t>{1, 0};
    print.title_rows = std::pair<std::uint32_t, std::uint32_t>{2, 0};
    print.print_area = *RangeRef::parse("A1:C3");
    book.sheet_mut(1)->print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 0};
    EXPECT_EQ(between(part(saved(book), "xl/workbook.xml"), "<definedNames>", "</definedNames>"),
              "<definedNames><definedName name=\"Total\">Sheet1!$A$1</definedName>"
              "<definedName name=\"Total\" localSheetId=\"0\" hidden=\"1\" comment=\"a &quot;c&quot;\">1&lt;2"
              "</definedName><definedName name=\"Seq\">_xlfn.SEQUENCE(2)</definedName>"
              "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Sheet1!$A$1:$C$3</definedName>"
              "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">Sheet1!$A:$B,Sheet1!$1:$3</definedName>"
              "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">'My Sheet'!$1:$1</definedName>"
              "</definedNames>");
}

// Other programs find a sheet's filter through a hidden name of the sheet; read back, it
// is the filter again, not a name of the workbook.
TEST(WriteXlsx, EverySheetFilterHasItsHiddenName) {
    auto book = book_of({"Sheet1", "My Sheet", "Tabled"});
    book.sheet_mut(1)->autofilter = {*RangeRef::parse("B2:D9"), {}};
    book.sheet_mut(2)->tables.emplace_back().range = *RangeRef::parse("A1:C5");
    book.sheet_mut(2)->autofilter = {*RangeRef::parse("C5:D9"), {}};
    const std::string name = "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"1\" hidden=\"1\">"
                             "'My Sheet'!$B$2:$D$9</definedName>";
    const auto first = saved(book);
    EXPECT_EQ(between(part(first, "xl/workbook.xml"), "<definedNames>", "</definedNames>"),
              "<definedNames>" + name + "</definedNames>");
    const auto read = read::read_xlsx(first);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->workbook.names.empty());
    ASSERT_TRUE(read->workbook.sheets[1]->autofilter);
    EXPECT_EQ(read->workbook.sheets[1]->autofilter->range, *RangeRef::parse("B2:D9"));
    EXPECT_EQ(between(part(saved(read->workbook), "xl/workbook.xml"), "<definedNames>", "</definedNames>"),
              "<definedNames>" + name + "</definedNames>");
}

TEST(WriteXlsx, AbsoluteRanges) {
    const std::vector<std::pair<RangeRef, std::string>> cases = {
        {RangeRef{{0, 0}, {1048575, 16383}}, "$A$1:$XFD$1048576"},
        {RangeRef{{0, 0}, {2, 16383}}, "$1:$3"},
        {RangeRef{{0, 0}, {1048575, 2}}, "$A:$C"},
        {RangeRef{{1, 1}, {1, 1}}, "$B$2"},
        {RangeRef{{0, 0}, {2, 2}}, "$A$1:$C$3"},
    };
    for (const auto& [range, text] : cases) EXPECT_EQ(write::abs_range(range), text);
}

TEST(WriteXlsx, CalculationSettings) {
    using orlith_model::workbook::CalcMode;
    using orlith_model::workbook::CalcSettings;
    const std::vector<std::pair<CalcSettings, std::string>> cases = {
        {CalcSettings{}, "<calcPr calcId=\"191029\"/>"},
        {CalcSettings{.iterative = true},
         "<calcPr calcId=\"191029\" iterate=\"1\" iterateCount=\"100\" iterateDelta=\"0.001\"/>"},
        {CalcSettings{.mode = CalcMode::Manual, .max_iterations = 7, .precision_as_displayed = true},
         "<calcPr calcId=\"191029\" calcMode=\"manual\" iterateCount=\"7\" fullPrecision=\"0\"/>"},
        {CalcSettings{.mode = CalcMode::AutomaticExceptTables, .max_change = 0.5},
         "<calcPr calcId=\"191029\" calcMode=\"autoNoTable\" iterateDelta=\"0.5\"/>"},
    };
    for (const auto& [calc, text] : cases) {
        auto book = book_of({"S"});
        book.calc = calc;
        EXPECT_EQ(between(part(saved(book), "xl/workbook.xml"), "<calcPr", "/>"), text);
    }
    auto uncalculated = book_of({"S"});
    uncalculated.sheet_mut(0)->cells.set(0, 0, Cell{Value(), FormulaRef(Formula::make("1+1")), 0});
    EXPECT_EQ(between(part(saved(uncalculated), "xl/workbook.xml"), "<calcPr", "/>"),
              "<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>");
}

TEST(WriteXlsx, RoundTripKeepsWorkbookSettings) {
    auto book = book_of({"First", "Second"});
    book.sheet_mut(1)->visibility = Visibility::Hidden;
    book.names = {DefinedName{.name = "Rate", .scope = std::nullopt, .formula = "First!$B$2", .comment = "", .hidden = false},
                  DefinedName{.name = "Local", .scope = 1, .formula = "1", .comment = "why", .hidden = false}};
    book.calc.iterative = true;
    book.calc.max_iterations = 50;
    book.date_system = orlith_core::date::DateSystem::D1904;
    book.props.title = "T & t";
    book.props.author = "A";
    book.props.company = "C";
    Sheet& s = *book.sheet_mut(0);
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 2};
    s.zoom = 150;
    s.default_col_width = 100;
    s.cols.make_mut()[1] = orlith_model::features::LineInfo{.size = 120.0f, .hidden = false, .outline = 0, .collapsed = false, .style = std::nullopt, .custom = true, .file_size = std::nullopt};
    s.rows.make_mut()[3] = orlith_model::features::LineInfo{.size = 40.0f, .hidden = false, .outline = 0, .collapsed = false, .style = std::nullopt, .custom = true, .file_size = std::nullopt};
    s.print.print_area = *RangeRef::parse("A1:C3");
    s.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};

    auto first = read::read_xlsx(saved(book));
    ASSERT_TRUE(first) << first.error().display();
    const Workbook& back = first->workbook;
    ASSERT_EQ(back.sheets.size(), 2u);
    EXPECT_EQ(back.sheets[1]->visibility, Visibility::Hidden);
    EXPECT_EQ(back.names, book.names);
    EXPECT_EQ(back.calc, book.calc);
    EXPECT_EQ(back.date_system, book.date_system);
    EXPECT_EQ(back.props, book.props);
    const Sheet& r = *back.sheets[0];
    EXPECT_EQ(r.freeze, s.freeze);
    EXPECT_EQ(r.zoom, 150);
    EXPECT_EQ(r.default_col_width, 100.0f);
    EXPECT_EQ(*r.cols, *s.cols);
    EXPECT_EQ(r.print.print_area, s.print.print_area);
    EXPECT_EQ(r.print.title_rows, s.print.title_rows);

    // A second save of what was read gives the same package.
    auto again = read::read_xlsx(saved(back));
    ASSERT_TRUE(again);
    EXPECT_EQ(saved(again->workbook), saved(back));
}

TEST(WriteXlsx, StructureProtection) {
    using orlith_model::password::Iterated;
    struct Case {
        std::optional<orlith_model::password::PasswordHash> password;
        std::string element;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "<workbookProtection lockStructure=\"1\"/>"},
        {orlith_model::password::PasswordHash(std::uint16_t{0xDA7}),
         "<workbookProtection workbookPassword=\"0DA7\" lockStructure=\"1\"/>"},
        {orlith_model::password::PasswordHash(Iterated{"SHA-512", "h&", "s", 100000}),
         "<workbookProtection workbookAlgorithmName=\"SHA-512\" workbookHashValue=\"h&amp;\" "
         "workbookSaltValue=\"s\" workbookSpinCount=\"100000\" lockStructure=\"1\"/>"},
    };
    for (const auto& c : cases) {
        auto book = book_of({"S"});
        book.protected_structure = true;
        book.structure_password = c.password;
        const auto bytes = saved(book);
        EXPECT_EQ(between(part(bytes, "xl/workbook.xml"), "<workbookProtection", "/>"), c.element);
        const auto back = read::read_xlsx(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->workbook.structure_password, c.password) << c.element;
    }
}

TEST(WriteXlsx, RoundTripKeepsCells) {
    using orlith_core::value::CellError;
    struct Case {
        const char* name;
        Cell cell;
        Cell back;  // what reading the saved cell gives
    };
    const auto formula = [](std::string_view text, Value value, std::optional<RangeRef> array = std::nullopt) {
        Formula f = Formula::make(text);
        f.array = array;
        return Cell{std::move(value), FormulaRef(std::move(f)), 0};
    };
    const Cell styled{Value::number(0.25), {}, 1};
    const auto text = [](std::string t) { return Cell{Value::from(std::move(t)), {}, 0}; };
    std::string controls;
    for (char c = 0; c < 0x20; ++c) controls += c;
    std::string too_long_for_a_tree = "1";
    while (too_long_for_a_tree.size() <= Formula::TREE_TEXT_MAX) too_long_for_a_tree += "+1";
    std::string longest;
    while (longest.size() < 32'767) longest += "ab\r\n\x01_x000D_\t";
    longest.resize(32'767);
    const std::vector<Case> cases = {
        {"number", Cell{Value::number(-1234.5678e-9), {}, 0}, Cell{Value::number(-1234.5678e-9), {}, 0}},
        {"largest number", Cell{Value::number(1.7976931348623157e308), {}, 0},
         Cell{Value::number(1.7976931348623157e308), {}, 0}},
        {"text", Cell{Value::from(" a & <b>\n\"c\" "), {}, 0}, Cell{Value::from(" a & <b>\n\"c\" "), {}, 0}},
        {"text like a number", Cell{Value::from("007"), {}, 0}, Cell{Value::from("007"), {}, 0}},
        {"control character", Cell{Value::from("a\x01z"), {}, 0}, Cell{Value::from("a\x01z"), {}, 0}},
        {"every C0 control", text(controls), text(controls)},
        {"CR", text("cr\rlf"), text("cr\rlf")},
        {"CR LF", text("a\r\nb\r"), text("a\r\nb\r")},
        {"32,767 characters", text(longest), text(longest)},
        {"bool", Cell{Value::boolean(false), {}, 0}, Cell{Value::boolean(false), {}, 0}},
        {"#N/A", Cell{Value::error(CellError::NA), {}, 0}, Cell{Value::error(CellError::NA), {}, 0}},
        {"#REF!", Cell{Value::error(CellError::Ref), {}, 0}, Cell{Value::error(CellError::Ref), {}, 0}},
        {"#CIRC! as zero", Cell{Value::error(CellError::Circ), {}, 0}, Cell{Value::number(0), {}, 0}},
        {"styled", styled, styled},
        {"style only", Cell{Value(), {}, 1}, Cell{Value(), {}, 1}},
        {"formula with text", formula("\"a\"&\"<\"", Value::from("a<")), formula("\"a\"&\"<\"", Value::from("a<"))},
        {"formula with error", formula("1/0", Value::error(CellError::Div0)),
         formula("1/0", Value::error(CellError::Div0))},
        {"formula without value", formula("1+1", Value()), formula("1+1", Value())},
        {"legacy array", formula("B1:C2*2", Value::number(4), RangeRef::parse("M1:N2")),
         formula("B1:C2*2", Value::number(4), RangeRef::parse("M1:N2"))},
        {"needs an array", formula("SUM(B1:B3*2)", Value::number(6)), formula("SUM(B1:B3*2)", Value::number(6))},
        {"future function", formula("XLOOKUP(1,B1:B3,C1:C3)", Value::number(3)),
         formula("XLOOKUP(1,B1:B3,C1:C3)", Value::number(3))},
        {"too long for a tree", formula(too_long_for_a_tree, Value::number(2049)),
         formula(too_long_for_a_tree, Value::number(2049))},
        {"too long for a tree, future function", formula("XLOOKUP(1,B1:B3,C1:C3)+" + too_long_for_a_tree, Value()),
         formula("XLOOKUP(1,B1:B3,C1:C3)+" + too_long_for_a_tree, Value())},
    };
    auto book = book_of({"S"});
    book.styles.intern(style_with_format("0.0%"));
    for (std::uint32_t row = 0; row < cases.size(); ++row) book.sheet_mut(0)->cells.set(row, 0, cases[row].cell);
    const auto read = read::read_xlsx(saved(book));
    ASSERT_TRUE(read) << read.error().display();
    const Sheet& back = *read->workbook.sheets[0];
    EXPECT_TRUE(read->workbook.styles.styles() == book.styles.styles());
    for (std::uint32_t row = 0; row < cases.size(); ++row) {
        const Cell* cell = back.cells.get(row, 0);
        ASSERT_NE(cell, nullptr) << cases[row].name;
        EXPECT_EQ(cell->value, cases[row].back.value) << cases[row].name << ": " << cell->value.display();
        EXPECT_EQ(cell->style, cases[row].back.style) << cases[row].name;
        ASSERT_EQ(bool(cell->formula), bool(cases[row].back.formula)) << cases[row].name;
        if (cell->formula) {
            EXPECT_EQ(cell->formula.text(), cases[row].back.formula.text()) << cases[row].name;
            EXPECT_EQ(cell->formula.array(), cases[row].back.formula.array()) << cases[row].name;
            EXPECT_EQ(cell->formula.held_as_text(), cases[row].back.formula.held_as_text()) << cases[row].name;
        }
    }
}

TEST(WriteXlsx, RoundTripKeepsControlsInCommentsAndHeaders) {
    const std::string odd = "a\rb\r\nc\x01\x1F_x0041_";
    auto book = book_of({"S"});
    Sheet& s = *book.sheet_mut(0);
    orlith_model::features::Comment note;
    note.author = "Ann";
    note.text = odd;
    s.comments.make_mut()[{0, 0}] = note;
    orlith_model::features::Comment thread = note;
    thread.threaded = true;
    thread.text = "a\r\nb\r";
    thread.replies = {{"Bo", "c\rd"}};
    s.comments.make_mut()[{0, 1}] = thread;
    s.print.header = "&L" + odd;
    s.print.footer = odd;
    const auto read = read::read_xlsx(saved(book));
    ASSERT_TRUE(read) << read.error().display();
    const Sheet& back = *read->workbook.sheets[0];
    ASSERT_EQ(back.comments->size(), 2u);
    EXPECT_EQ(back.comments->at({0, 0}).text, odd);
    EXPECT_EQ(back.comments->at({0, 1}).text, thread.text);
    EXPECT_EQ(back.comments->at({0, 1}).replies, thread.replies);
    EXPECT_EQ(back.print.header, "&L" + odd);
    EXPECT_EQ(back.print.footer, odd);
}

TEST(WriteXlsx, RoundTripKeepsDynamicArraysAndRows) {
    using orlith_core::value::Array;
    auto book = book_of({"S"});
    Sheet& s = *book.sheet_mut(0);
    // A dynamic array at A1 spilling over A1:A3.
    s.cells.set(0, 0, Cell{Value::number(1), FormulaRef(Formula::make("SEQUENCE(3)")), 0});
    s.spill_ranges.make_mut().set(
        {0, 0}, orlith_core::Shared<Array>(Array::column({Value::number(1), Value::number(2), Value::number(3)})));
    s.rows.make_mut()[4] = orlith_model::features::LineInfo{.size = 30.0f, .hidden = true, .outline = 2, .collapsed = false, .style = std::nullopt, .custom = true, .file_size = std::nullopt};
    const auto read = read::read_xlsx(saved(book));
    ASSERT_TRUE(read) << read.error().display();
    const Sheet& back = *read->workbook.sheets[0];
    ASSERT_NE(back.cells.get(0, 0), nullptr);
    EXPECT_EQ(back.cells.get(0, 0)->formula.text(), "SEQUENCE(3)");
    EXPECT_FALSE(back.cells.get(0, 0)->formula.array());
    EXPECT_EQ(back.cells.get(0, 0)->value, Value::number(1));
    // The spilled values written for other readers come back as the anchor's to recalculate.
    EXPECT_EQ(back.cells.get(1, 0), nullptr);
    EXPECT_EQ(*back.rows, *s.rows);
}

TEST(WriteXlsx, RoundTripKeepsSharedFormulasAsEachCellReadsThem) {
    using namespace orlith_xlsx::testing;
    const auto bytes = book(R"(<sheets><sheet name="S" sheetId="1" r:id="rS"/></sheets>)",
                            {rel("rS", "worksheet", "worksheets/s.xml")},
                            {{"xl/worksheets/s.xml", worksheet(R"(<sheetData>
        <row r="1"><c r="A1"><v>1</v></c><c r="C1"><f t="shared" si="0" ref="C1:D3">A1+$B$1</f><v>1</v></c>
            <c r="D1"><f t="shared" si="0"/><v>2</v></c></row>
        <row r="3"><c r="C3"><f t="shared" si="0"/><v>3</v></c><c r="D3"><f t="shared" si="0"/><v>4</v></c></row>
        </sheetData>)")}});
    const auto first = imported(bytes);
    const auto second = imported(saved(first.workbook));
    const auto& before = first.workbook.sheets[0]->cells;
    const auto& after = second.workbook.sheets[0]->cells;
    EXPECT_EQ(after.len(), before.len());
    for (const auto& entry : before.iter()) {
        const Cell* cell = after.get(entry.pos.row, entry.pos.col);
        ASSERT_NE(cell, nullptr) << entry.pos.a1();
        EXPECT_EQ(cell->value, entry.cell.value) << entry.pos.a1();
        ASSERT_TRUE(cell->formula || !entry.cell.formula) << entry.pos.a1();
        if (entry.cell.formula) {
            EXPECT_EQ(cell->formula.text(), entry.cell.formula.text()) << entry.pos.a1();
        }
    }
    ASSERT_NE(after.get(2, 3), nullptr);
    EXPECT_EQ(after.get(2, 3)->formula.text(), "B3+$B$1");
}
