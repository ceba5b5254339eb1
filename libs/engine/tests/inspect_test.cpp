/*
 * Checks the queries that report on a session without changing it: selection figures, blocks of
 * cells, a single cell, the document summary, the command list and the history. Workbooks are
 * built in memory, wrapped in a session and queried by id, and the answer is compared as JSON text
 * or key by key. Two groups skip the session and call the value writer and the statistics function
 * directly. Two fixtures hold the sheets shared by the block and cell queries; the last test runs
 * the queries together and checks that document, history and journal stay as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/json/value.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_engine/stats.h"
#include "orlith_model/doc/style.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_core::value::CellError;
using orlith_core::value::Array;
using orlith_engine::DocState;
using orlith_engine::HistoryEntry;
using orlith_engine::Session;
using orlith_engine::json_text;
using orlith_engine::selection::Selection;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace inspect = orlith_engine::cmd::inspect;
namespace display = orlith_engine::display;

// The first sheet comes from `Workbook::make` and is called Sheet1 in the replies, so the added
// one has index 1.
Workbook two_sheets() {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(Sheet::make("Sheet2"));
    return book;
}

// Puts the document straight into `docs` without running a command, so journal and history start
// empty.
Session session_with(Workbook book) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// The query's result as text, or its failure's message.
std::string run(Session& session, std::string_view id, json params = json::object()) {
    // Success and failure both come back as a string, so a test can expect an error message in the
    // same way as a result.
    auto result = session.execute(id, std::move(params));
    return result ? json_text(*result) : result.error().message();
}

// A failure becomes a JSON string. Looking up a key in it throws, so an unexpected error ends the
// test instead of passing for a null value.
json run_json(Session& session, std::string_view id, json params = json::object()) {
    auto result = session.execute(id, std::move(params));
    return result ? *result : json(result.error().message());
}

// The formula text is given without "=" here; the queries add one when they report it, so "1/0" is
// expected back as "=1/0". The stored value is the caller's, not a computed one.
void put_formula(Sheet& sheet, std::string_view a1, std::string_view formula, Value value) {
    const CellRef at = cell(a1);
    sheet.set_cell(at.row, at.col, Cell{std::move(value), FormulaRef(Formula::make(formula)), 0});
}

// Numbers keep a decimal point, so 5 is written 5.0. NaN and infinity become null, as JSON has no
// number for them. The text "123" stays quoted, and an error is an object, which keeps it apart
// from a text that happens to read #N/A.
TEST(ValueJson, WritesEachKindInItsOneForm) {
    const auto array = [](std::size_t rows, std::size_t cols) {
        std::vector<Value> data;
        // Filled row by row, so a 2 by 2 array holds 1, 2 in its first row and 3, 4 in its second.
        // A single row is still written as an array inside an array.
        for (std::size_t i = 1; i <= rows * cols; ++i) data.push_back(Value::number(static_cast<double>(i)));
        return Value::from(*Array::make(rows, cols, std::move(data)));
    };
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(), "null"},
        {Value::number(5), "5.0"},
        {Value::number(0.1), "0.1"},
        {Value::number(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Value::number(std::numeric_limits<double>::infinity()), "null"},
        {Value::from("123"), "\"123\""},
        {Value::boolean(true), "true"},
        {Value::error(CellError::NA), R"({"error":"#N/A"})"},
        {array(2, 2), "[[1.0,2.0],[3.0,4.0]]"},
        {array(1, 3), "[[1.0,2.0,3.0]]"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_text(inspect::value_json(c.value)), c.text);
}

// "count" takes in cells with any kind of value, "numeric" just the numbers: 1, the text "2" and
// TRUE give 3 and 1. With no numbers the average is null while sum, min and max are 0. In the
// overlap case `fill` writes row numbers; A1:B2 and B2:C3 share B2, so 4 + 4 - 1 = 7 cells are
// counted, and they add up to 1+1+2+2+2+3+3 = 14.
TEST(SelectionStats, CountsEachCellOnceAndLeavesHiddenRowsOut) {
    const struct {
        const char* name;
        std::function<void(Sheet&)> build;
        std::vector<const char*> ranges;
        const char* text;
    } cases[] = {
        {"mixed kinds",
         [](Sheet& s) {
             s.set_value(0, 0, Value::number(1));
             s.set_value(1, 0, Value::from("2"));
             s.set_value(2, 0, Value::boolean(true));
         },
         {"A1:A3"},
         R"({"average":1.0,"count":3,"max":1.0,"min":1.0,"numeric":1,"sum":1.0})"},
        {"empty cells", [](Sheet&) {}, {"A1:C3"},
         R"({"average":null,"count":0,"max":0.0,"min":0.0,"numeric":0,"sum":0.0})"},
        {"overlap counted once", [](Sheet& s) { fill(s, "A1:C3"); }, {"A1:B2", "B2:C3"},
         R"({"average":2.0,"count":7,"max":3.0,"min":1.0,"numeric":7,"sum":14.0})"},
        {"hidden row out, hidden column in",
         [](Sheet& s) {
             fill(s, "A1:B2");
             // Index 1 is row 2, whose cells drop out. The hidden column B still counts, so A1 and
             // B1 give a count of 2 and a sum of 2.
             s.rows.make_mut()[1].hidden = true;
             s.cols.make_mut()[1].hidden = true;
         },
         {"A:B"},
         R"({"average":1.0,"count":2,"max":1.0,"min":1.0,"numeric":2,"sum":2.0})"},
        {"style only and empty formula",
         [](Sheet& s) {
             // A cell that holds a style but no value must not raise the count, and neither must a
             // formula whose result is empty.
             s.set_style(0, 0, 1);
             empty_formula(s, "A2");
         },
         {"A1:A2"},
         R"({"average":null,"count":0,"max":0.0,"min":0.0,"numeric":0,"sum":0.0})"},
        {"spilled numbers", [](Sheet& s) { spill_down(s, "A1", {Value::number(2), Value::number(4)}); }, {"A:A"},
         R"({"average":3.0,"count":2,"max":4.0,"min":2.0,"numeric":2,"sum":6.0})"},
        {"no ranges", [](Sheet& s) { fill(s, "A1"); }, {},
         R"({"average":null,"count":0,"max":0.0,"min":0.0,"numeric":0,"sum":0.0})"},
    };
    for (const auto& c : cases) {
        Sheet sheet = Sheet::make("S");
        c.build(sheet);
        std::vector<RangeRef> ranges;
        // An empty list is valid input and gives the same figures as empty cells.
        for (const char* a1 : c.ranges) ranges.push_back(range(a1));
        EXPECT_EQ(json_text(display::stats(sheet, ranges).serialize()), c.text) << c.name;
    }
}

TEST(SelectionStats, QueryReadsTheActiveSheetUnderTheSelection) {
    Workbook book = Workbook::make();
    fill(*book.sheet_mut(0), "A1:A4");
    Session session = session_with(std::move(book));
    // Replaces the ranges directly. A2 and A3 hold 2 and 3, hence the sum 5 and the average 2.5;
    // A1 and A4 would change both if they were read.
    session.docs[0].sel.ranges = {range("A2:A3")};
    EXPECT_EQ(run(session, "selection.stats"),
              R"({"average":2.5,"count":2,"max":3.0,"min":2.0,"numeric":2,"sum":5.0})");
}

// The first sheet's data starts at B2 and not A1, so a test can tell a block cut to the used range
// from one that begins at the sheet's corner. The second sheet has one cell for each way a value
// can be shown.
class SheetRead : public ::testing::Test {
protected:
    void SetUp() override {
        Workbook book = two_sheets();
        Sheet& first = *book.sheet_mut(0);
        fill(first, "B2:D10");
        Sheet& second = *book.sheet_mut(1);
        second.set_value(0, 0, Value::number(0.5));
        Style percent;
        percent.num_fmt = orlith_model::style::NumFmt("0%");
        // `intern` gives an id in this book's style table, so the style has to be added to the
        // same workbook that uses the id. Setting the style keeps the 0.5 already in the cell.
        second.set_style(0, 0, book.styles.intern(percent));
        second.set_value(0, 1, Value::from("x"));
        put_formula(second, "A2", "SUM(B3:B5)", Value::number(6));
        // This is B3, outside the A1:B2 that the formula test reads. It makes 6 the true sum of
        // B3:B5, matching the result stored with the formula above.
        second.set_value(2, 1, Value::number(6));
        session = session_with(std::move(book));
    }
    Session session;
};

// With no range, or one that isn't text, the used range is read. Whole columns and rows are cut to
// it: A:C gives B2:C10 and 5:6 gives B5:D6. Column A has no data, so A:A falls back to A1. A list
// of areas gives its first, and the sheet comes from a prefix in the range or from the "sheet"
// parameter, counted from zero. An explicit block is not cut: A1:ALL1000 is 1000 by 1000, exactly
// the million cells allowed.
TEST_F(SheetRead, ChoosesTheBlock) {
    const struct {
        json params;
        const char* range;
        const char* sheet;
    } cases[] = {
        {json::object(), "B2:D10", "Sheet1"},
        {{{"range", 5}}, "B2:D10", "Sheet1"},
        {{{"range", "A:A"}}, "A1", "Sheet1"},
        {{{"range", "A:C"}}, "B2:C10", "Sheet1"},
        {{{"range", "5:6"}}, "B5:D6", "Sheet1"},
        {{{"range", "A1:B2,D4"}}, "A1:B2", "Sheet1"},
        {{{"range", "Sheet2!A1:B2"}}, "A1:B2", "Sheet2"},
        {{{"range", "A1:B2"}, {"sheet", 1}}, "A1:B2", "Sheet2"},
        {{{"range", "A1:ALL1000"}}, "A1:ALL1000", "Sheet1"},
    };
    for (const auto& c : cases) {
        const json got = run_json(session, "sheet.read", c.params);
        // The "" default makes a missing key show up as a mismatch; the case's parameters are
        // printed to tell which one failed.
        EXPECT_EQ(got.value("range", ""), c.range) << c.params;
        EXPECT_EQ(got.value("sheet", ""), c.sheet) << c.params;
    }
    EXPECT_EQ(json_text(run_json(session, "sheet.read", {{"range", "A:A"}})["values"]), "[[null]]");
    EXPECT_EQ(json_text(run_json(session, "sheet.read", {{"range", "B2:C3"}})["values"]), "[[2.0,2.0],[3.0,3.0]]");
}

// One row more than the largest block allowed, 1,001,000 cells, is refused outright and not
// shortened. The other two failures name the parameter at fault, not the command.
TEST_F(SheetRead, RefusesMoreThanAMillionCells) {
    EXPECT_EQ(run(session, "sheet.read", {{"range", "A1:ALL1001"}}),
              "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts");
    EXPECT_EQ(run(session, "sheet.read", {{"range", "A1:B"}}), "invalid parameters for `range`: not a range: `A1:B`");
    EXPECT_EQ(run(session, "sheet.read", {{"sheet", "Nope"}}), "invalid parameters for `sheet`: no sheet named `Nope`");
}

// An empty sheet has no used range to cut to, so a whole row keeps its 16,384 cells and a whole
// column its 1,048,576, which is over the limit. The test uses its own session because the
// fixture's sheets hold data.
TEST_F(SheetRead, WholeRowOfAnEmptySheetAndTheWholeColumnRefused) {
    Session empty = session_with(Workbook::make());
    const json row = run_json(empty, "sheet.read", {{"range", "1:1"}});
    EXPECT_EQ(row["range"], "1:1");
    ASSERT_EQ(row["values"].size(), 1u);
    EXPECT_EQ(row["values"][0].size(), 16384u);
    EXPECT_TRUE(row["values"][0][16383].is_null());
    EXPECT_EQ(run(empty, "sheet.read", {{"range", "A:A"}}),
              "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts");
}

// "formatted" turns values into display text, so 0.5 reads "50%" and an empty cell "" in place of
// null. "formulas" replaces the value just where a cell has a formula, and wins there when both
// are set. Both flags count only as a real true: 1 and "yes" leave the plain values.
TEST_F(SheetRead, FormulasAndFormattedTexts) {
    const struct {
        json flags;
        const char* values;
    } cases[] = {
        {json::object(), R"([[0.5,"x"],[6.0,null]])"},
        {{{"formulas", true}}, R"j([[0.5,"x"],["=SUM(B3:B5)",null]])j"},
        {{{"formatted", true}}, R"([["50%","x"],["6",""]])"},
        {{{"formulas", true}, {"formatted", true}}, R"j([["50%","x"],["=SUM(B3:B5)",""]])j"},
        {{{"formulas", 1}, {"formatted", "yes"}}, R"([[0.5,"x"],[6.0,null]])"},
    };
    for (const auto& c : cases) {
        // A copy, so the range can be added while a failure still prints the flags alone.
        json params = c.flags;
        params["range"] = "Sheet2!A1:B2";
        EXPECT_EQ(json_text(run_json(session, "sheet.read", params)["values"]), c.values) << c.flags;
    }
}

// Turns a whole style into JSON for the expected side, so the tests compare complete styles
// without listing their fields.
json style_json(const Style& style) {
    json out;
    EXPECT_TRUE(orlith_core::json::to_value(style, out));
    return out;
}

// Sets up one cell for each source of a style: row 5 is bold, column D italic, and A5 is stored
// with the default style. The first sheet also holds an error formula in A1 and a spill from F1
// into F2. The selection at C3 is what a query without a "cell" parameter reads.
class CellGet : public ::testing::Test {
protected:
    void SetUp() override {
        Workbook book = two_sheets();
        Style bold;
        bold.font.bold = true;
        bold_id = book.styles.intern(bold);
        Style italic;
        italic.font.italic = true;
        italic_id = book.styles.intern(italic);
        Sheet& sheet = *book.sheet_mut(0);
        sheet.rows.make_mut()[4].style = bold_id;
        sheet.cols.make_mut()[3].style = italic_id;
        // The cell carries style 0 of its own, which must win over the bold set on its row.
        sheet.set_cell(4, 0, Cell{Value::number(1), {}, 0});
        put_formula(sheet, "A1", "1/0", Value::error(CellError::Div0));
        spill_down(sheet, "F1", {Value::number(1), Value::number(2)});
        book.sheet_mut(1)->set_value(1, 1, Value::from("two"));
        book.sheet_mut(1)->set_value(2, 2, Value::from("three"));
        session = session_with(std::move(book));
        session.docs[0].sel = Selection::at(cell("C3"));
    }
    json get(json params) { return run_json(session, "cell.get", std::move(params)); }
    Session session;
    // Filled in by `SetUp`. They are ids in that workbook's style table and have to be looked up
    // there.
    orlith_model::style::StyleId bold_id = 0;
    orlith_model::style::StyleId italic_id = 0;
};

// The reply has the same 13 keys even when nothing is stored. Absent things are null, but "input"
// is an empty string, and the style is written out in full as the default one.
TEST_F(CellGet, EmptyCellHasEveryKey) {
    const json got = get({{"cell", "B2"}});
    EXPECT_EQ(got.size(), 13u);
    EXPECT_EQ(json_text(got["formula"]), "null");
    EXPECT_EQ(got["input"], "");
    EXPECT_EQ(got["type"], "empty");
    EXPECT_TRUE(got["value"].is_null());
    EXPECT_EQ(got["style"], style_json(Style()));
}

// A stored cell's own style comes first, then the row's, then the column's. D5 lies where the bold
// row and the italic column cross and is bold; D6 has just the column and is italic; A5 is stored
// and keeps the default.
TEST_F(CellGet, RowStyleBeatsColumnStyleButNotAStoredCell) {
    const auto& styles = session.docs[0].wb->styles;
    EXPECT_EQ(get({{"cell", "D5"}})["style"], style_json(styles.get(bold_id)));
    EXPECT_EQ(get({{"cell", "D6"}})["style"], style_json(styles.get(italic_id)));
    EXPECT_EQ(get({{"cell", "A5"}})["style"], style_json(Style()));
}

TEST_F(CellGet, FormulaErrorAndHiddenFormula) {
    json got = get({{"cell", "A1"}});
    EXPECT_EQ(got["formula"], "=1/0");
    EXPECT_EQ(json_text(got["value"]), R"({"error":"#DIV/0!"})");
    EXPECT_EQ(got["type"], "error");

    // The edit is made on a copy that is then put back under a new handle, which replaces the
    // document's workbook without adding to the history.
    Workbook book = *session.docs[0].wb;
    Sheet& sheet = *book.sheet_mut(0);
    Style hidden;
    hidden.protection.hidden = true;
    sheet.set_style(0, 0, book.styles.intern(hidden));
    sheet.protection.emplace();
    sheet.show_formulas = true;
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
    got = get({{"cell", "A1"}});
    // The query still returns the formula, although its style hides it and the sheet has
    // protection set. "text" stays the error even with `show_formulas` on, so neither setting
    // alters the reply.
    EXPECT_EQ(got["formula"], "=1/0");
    EXPECT_EQ(got["text"], "#DIV/0!");
}

// The two keys exclude each other: the anchor reports the whole spilled area and no source, while
// the cell below reports its source and no area. The lower cell still gives its own value, 2.
TEST_F(CellGet, SpillAnchorAndCellBelow) {
    const json anchor = get({{"cell", "F1"}});
    EXPECT_EQ(anchor["spill"], "F1:F2");
    EXPECT_TRUE(anchor["spilledFrom"].is_null());
    const json below = get({{"cell", "F2"}});
    EXPECT_TRUE(below["spill"].is_null());
    EXPECT_EQ(below["spilledFrom"], "F1");
    EXPECT_EQ(json_text(below["value"]), "2.0");
}

// A picture's cell reads as #VALUE! but its type is "picture", so a caller should check the type
// before treating the value as an error. The reply gives the size of the image, 3 bytes here, and
// not its data.
TEST_F(CellGet, PictureInTheCell) {
    Workbook book = *session.docs[0].wb;
    book.sheet_mut(0)->set_picture(
        7, 1, orlith_core::Shared<orlith_model::cell::CellPicture>({{1, 2, 3}, "image/png", "logo"}));
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
    const json got = get({{"cell", "B8"}});
    EXPECT_EQ(got["type"], "picture");
    EXPECT_EQ(got["input"], "");
    EXPECT_EQ(json_text(got["value"]), R"({"error":"#VALUE!"})");
    EXPECT_EQ(json_text(got["picture"]), R"({"alt":"logo","bytes":3,"mime":"image/png"})");
}

// With just a sheet named, the selected position C3 is read on that sheet, which gives "three". A
// block such as B2:C3 is refused and not reduced to its first cell.
TEST_F(CellGet, ChoosesSheetAndCell) {
    EXPECT_EQ(get({{"sheet", "Sheet2"}})["value"], "three");
    EXPECT_EQ(get({{"cell", "Sheet2!B2"}})["value"], "two");
    EXPECT_EQ(run(session, "cell.get", {{"cell", "B2:C3"}}),
              "invalid parameters for `cell`: invalid cell reference `B2:C3` for `cell`");
}

// The summary of an untouched workbook: not dirty, no path, no history. A sheet entry keeps its 17
// keys when empty, and "cells" is written as the integer 0, unlike cell values, which carry a
// decimal point.
TEST(DocumentInspect, NewWorkbook) {
    Session session;
    session.new_workbook();
    const json got = run_json(session, "document.inspect");
    EXPECT_EQ(got["dirty"], false);
    EXPECT_TRUE(got["path"].is_null());
    EXPECT_EQ(got["title"], "Book1");
    EXPECT_EQ(got["mode"], "Ready");
    EXPECT_EQ(json_text(got["undo"]), "[]");
    ASSERT_EQ(got["sheets"].size(), 1u);
    const json& sheet = got["sheets"][0];
    EXPECT_EQ(sheet.size(), 17u);
    EXPECT_EQ(json_text(sheet["cells"]), "0");
    EXPECT_TRUE(sheet["usedRange"].is_null());
    EXPECT_TRUE(sheet["freeze"].is_null());
    EXPECT_TRUE(sheet["tabColor"].is_null());
    EXPECT_EQ(sheet["visibility"], "Visible");
    EXPECT_EQ(sheet["protected"], false);
}

// Gives one workbook something in each part of the summary, then checks the limits and the order
// of what is listed.
TEST(DocumentInspect, SheetsChartsNamesAndHistory) {
    Workbook book = two_sheets();
    book.sheets.emplace_back(Sheet::make("Sheet3"));
    Sheet& first = *book.sheet_mut(0);
    first.freeze = {{2, 1}};
    first.tab_color = Color::Theme(4, 0);
    // Kind, title and position are left at their defaults, which the reply shows as
    // ColumnClustered, null and A1. The trendlines of both series end up in one list, and a
    // polynomial carries its order, 3, in its name.
    orlith_model::features::Chart chart;
    chart.id = 7;
    chart.series.resize(2);
    chart.series[0].trendlines.resize(1);
    chart.series[1].trendlines.resize(1);
    chart.series[1].trendlines[0].kind = orlith_model::features::TrendlineKind::Polynomial{3};
    first.charts.push_back(chart);
    // The second number is a tint in thousandths, so 250 corresponds to the 0.25 passed to
    // `apply_tint` below. With tint 0 the theme color is reported unchanged as #156082.
    book.sheet_mut(1)->tab_color = Color::Theme(4, 250);
    // The scope is a sheet index counted from zero, so 2 means Sheet3. Formulas of names are
    // stored without "=" and reported with it, and the hidden name is listed as well.
    book.names.push_back({.name = "Local", .scope = 2, .formula = "Sheet3!$A$1", .comment = "", .hidden = false});
    book.names.push_back({.name = "solver_opt", .scope = std::nullopt, .formula = "Sheet1!$B$1", .comment = "", .hidden = true});
    const auto lighter = orlith_model::style::apply_tint({0x15, 0x60, 0x82}, 0.25);
    Session session = session_with(std::move(book));
    DocState& doc = session.docs[0];
    doc.sel.ranges = {range("A1:B2"), range("D4")};
    // Five more than the reply lists: it gives the newest 20, from "Edit 25" back to "Edit 6".
    for (int i = 1; i <= 25; ++i)
        doc.undo.push_back(HistoryEntry{"Edit " + std::to_string(i), doc.sel, doc.wb, {}, {}});

    const json got = run_json(session, "document.inspect");
    EXPECT_EQ(json_text(got["sheets"][0]["freeze"]), "[2,1]");
    EXPECT_EQ(got["sheets"][0]["tabColor"], "#156082");
    // Room for "#", six hex digits and the closing null.
    char tinted[8];
    std::snprintf(tinted, sizeof tinted, "#%02X%02X%02X", lighter.r, lighter.g, lighter.b);
    EXPECT_EQ(got["sheets"][1]["tabColor"], tinted);
    EXPECT_EQ(json_text(got["sheets"][0]["charts"]),
              R"j([{"at":"A1","id":7,"kind":"ColumnClustered","series":2,"title":null,"trendlines":["Linear","Polynomial(3)"]}])j");
    EXPECT_EQ(json_text(got["names"]),
              R"([{"name":"Local","refersTo":"=Sheet3!$A$1","scope":2},)"
              R"({"name":"solver_opt","refersTo":"=Sheet1!$B$1","scope":null}])");
    EXPECT_EQ(got["selection"], "A1:B2,D4");
    ASSERT_EQ(got["undo"].size(), 20u);
    EXPECT_EQ(got["undo"][0], "Edit 25");
    EXPECT_EQ(got["undo"][19], "Edit 6");
    EXPECT_EQ(got["dirty"], false);
    // An equal copy under a new handle already counts as a change, so "dirty" follows the identity
    // of the workbook and not its contents. The 25 undo entries above did not make the document
    // dirty, as they hold the same handle.
    doc.wb = orlith_engine::WorkbookHandle(Workbook(*doc.wb));
    EXPECT_EQ(run_json(session, "document.inspect")["dirty"], true);
}

// A search that is empty or not text returns the full list. The id `history.list` doesn't contain
// "undo", so it is found through its label. Commands that can't run, here because no workbook is
// open, are still listed, with the reason.
TEST(CommandList, SearchesIdsAndLabelsInAnyAsciiCase) {
    Session session;
    const std::size_t rows = session.commands().size();
    EXPECT_EQ(run_json(session, "app.commands").size(), rows);
    EXPECT_EQ(run_json(session, "app.commands", {{"search", 5}}).size(), rows);
    EXPECT_EQ(run_json(session, "app.commands", {{"search", ""}}).size(), rows);
    EXPECT_EQ(json_text(run_json(session, "app.commands", {{"search", "CELL.GET"}})[0]["id"]), "\"cell.get\"");
    const json undo = run_json(session, "app.commands", {{"search", "undo"}});
    std::vector<std::string> ids;
    for (const json& row : undo) ids.push_back(row["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"edit.undo", "history.list"}));
    EXPECT_EQ(undo[0]["disabled_reason"], "no workbook open");
}

// Entries are pushed oldest first, so the reply reverses the stack: Second comes before First.
TEST(HistoryList, GivesBothStacksNewestFirst) {
    Session session = session_with(Workbook::make());
    DocState& doc = session.docs[0];
    for (const char* label : {"First", "Second"}) doc.undo.push_back(HistoryEntry{label, doc.sel, doc.wb, {}, {}});
    doc.redo.push_back(HistoryEntry{"Third", doc.sel, doc.wb, {}, {}});
    EXPECT_EQ(run(session, "history.list"), R"({"redo":["Third"],"undo":["Second","First"]})");
}

TEST(InspectQueries, LeaveJournalAndHistoryAlone) {
    Session session = session_with(Workbook::make());
    DocState& doc = session.docs[0];
    doc.undo.push_back(HistoryEntry{"First", doc.sel, doc.wb, {}, {}});
    // Keeps the handle from before the queries, so the last check notices a replaced workbook even
    // if its contents are equal.
    const auto before = doc.wb;
    // The queries must also succeed without parameters, each falling back to its defaults.
    for (const char* id : {"document.inspect", "sheet.read", "cell.get", "selection.stats", "history.list",
                           "app.commands"})
        EXPECT_TRUE(session.execute(id, json::object())) << id;
    EXPECT_TRUE(session.journal.empty());
    EXPECT_EQ(session.docs[0].undo.size(), 1u);
    EXPECT_TRUE(session.docs[0].redo.empty());
    EXPECT_TRUE(session.docs[0].wb.ptr_eq(before));
}

}  // namespace
