/*
 * Exercises inserting and deleting blocks of cells through named commands sent to a session. The
 * tests fill a workbook, hand it to session_with, run commands with exec and compare the returned
 * text: "null" for success, a string starting with "error: " for a refusal. The at helper then
 * reads cells back from the session, so the checks see the state after the command. Contents,
 * tables, protection and array formulas go in before the workbook is moved into the session.
 * Refused commands are also compared by workbook address, to show that nothing was replaced.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/sheet.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The value is left empty, so a number read from such a cell later has been calculated. The text
// is passed with its "=", which text() leaves out again.
void put_formula(Sheet& sheet, std::string_view a1, std::string_view text) {
    const auto at = cell(a1);
    sheet.set_cell(at.row, at.col, Cell{{}, FormulaRef(Formula::make(text)), 0});
}

// A formula wins over its value, so the checks see how references changed rather than the result.
// A missing cell gives "", the same as a cell whose value displays as nothing.
std::string at(const Session& session, std::string_view a1) {
    const auto pos = cell(a1);
    const Cell* c = sheet_at(session).cells.get(pos.row, pos.col);
    if (c == nullptr) return "";
    return c->formula ? "=" + c->formula.text() : c->value.display();
}

// A1:F8 hold column number * 10 + row number: B2 holds 22, D2 holds 42.
Workbook grid() {
    Workbook book = Workbook::make();
    // Eight rows keep the last digit below 10, so no two cells share a value and each number tells
    // where it came from: F8 holds 6 * 10 + 8 = 68.
    for (std::uint32_t row = 0; row < 8; ++row)
        for (std::uint32_t col = 0; col < 6; ++col)
            book.sheet_mut(0)->set_value(row, col, Value::number((col + 1) * 10 + row + 1));
    return book;
}

TEST(Cells, ShiftWordsAndForms) {
    using Expect = std::vector<std::pair<const char*, const char*>>;
    // B2:C3 is two by two, so cells move by two. With no shift word, or with "Right", whose
    // capital keeps it from matching, insertion goes down and B2's 22 lands on B4; deletion goes
    // up and 24 lands on B2. "entireRow" and "column" widen the band to whole lines, so A2 moves
    // too, or D1's 41 goes to F1. Of the list "B2:C3,E5" just the first area is used: E5 keeps 55.
    const struct {
        const char* id;
        json params;
        Expect cells;
    } cases[] = {
        {"home.insertCells", {{"range", "B2:C3"}}, {{"B2", ""}, {"B4", "22"}, {"C5", "33"}, {"A2", "12"}, {"D2", "42"}}},
        {"home.insertCells", {{"range", "B2:C3"}, {"shift", "right"}},
         {{"B2", ""}, {"D2", "22"}, {"F3", "43"}, {"H2", "62"}, {"B4", "24"}}},
        {"home.insertCells", {{"range", "B2:C3"}, {"shift", "Right"}}, {{"B4", "22"}, {"D2", "42"}}},
        {"home.insertCells", {{"range", "B2:C3"}, {"shift", "entireRow"}}, {{"A4", "12"}, {"D4", "42"}, {"A2", ""}}},
        {"home.insertCells", {{"range", "B2:C3"}, {"shift", "column"}}, {{"D2", "22"}, {"F1", "41"}, {"B2", ""}}},
        {"home.insertCells", {{"range", "B2:C3,E5"}}, {{"B4", "22"}, {"E5", "55"}, {"E7", "57"}}},
        {"home.insertCells", {{"range", "3:5"}}, {{"A6", "13"}, {"F11", "68"}, {"A3", ""}, {"A2", "12"}}},
        {"home.deleteCells", {{"range", "B2:C3"}, {"shift", "left"}},
         {{"B2", "42"}, {"D3", "63"}, {"E2", ""}, {"A2", "12"}, {"B4", "24"}}},
        {"home.deleteCells", {{"range", "B2:C3"}}, {{"B2", "24"}, {"C6", "38"}, {"B7", ""}, {"D2", "42"}}},
        {"home.deleteCells", {{"range", "B2:C3"}, {"shift", "Left"}}, {{"B2", "24"}, {"D2", "42"}}},
        {"home.deleteCells", {{"range", "B2:C3"}, {"shift", "entireRow"}}, {{"A2", "14"}, {"F6", "68"}}},
        {"home.deleteCells", {{"range", "B2:C3"}, {"shift", "entireColumn"}}, {{"B1", "41"}, {"D8", "68"}}},
    };
    for (const auto& c : cases) {
        Session session = session_with(grid());
        const std::string label = std::string(c.id) + " " + c.params.dump();
        // ASSERT leaves the test here, since the cell values mean nothing after a failed command.
        ASSERT_EQ(exec(session, c.id, c.params), "null") << label;
        for (const auto& [a1, shown] : c.cells) EXPECT_EQ(at(session, a1), shown) << label << " " << a1;
    }
}

// A reference moves or grows when it lies within the columns of the band. B1:B10 does, so two
// cells inserted at B5 make it B1:B12; A1:C10 is wider than column B and stays.
TEST(Cells, FormulasFollowTheBand) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 10; ++row) sheet.set_value(row, 1, Value::number(1));
    put_formula(sheet, "E1", "=SUM(B1:B10)");
    put_formula(sheet, "E2", "=SUM(A1:C10)");
    put_formula(sheet, "E3", "=B2");
    Session session = session_with(std::move(book));

    EXPECT_EQ(exec(session, "home.insertCells", {{"range", "B5:B6"}}), "null");
    EXPECT_EQ(at(session, "E1"), "=SUM(B1:B12)");
    EXPECT_EQ(at(session, "E2"), "=SUM(A1:C10)");
    // Still the sum of ten ones: the two new cells are empty.
    EXPECT_EQ(exec(session, "sheet.read", {{"range", "E1"}}), R"({"range":"E1","sheet":"Sheet1","values":[[10.0]]})");

    EXPECT_EQ(exec(session, "home.deleteCells", {{"range", "B2"}}), "null");
    EXPECT_EQ(at(session, "E3"), "=#REF!");
    // One undo takes back the deletion alone, which brings the lost reference in E3 back.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Delete Cells"})");
    EXPECT_EQ(at(session, "E3"), "=B2");
}

// Inserting cells over "3:5" moves cell contents down three rows, but unlike a row insertion it
// leaves row heights and chart anchors where they were.
TEST(Cells, AWholeRowBandLeavesRowRecordsAndDrawings) {
    Workbook book = grid();
    Sheet& sheet = *book.sheet_mut(0);
    // Rows are keyed from zero, so this is the height of row 3, the first row of the band.
    sheet.rows.make_mut()[2].size = 40.0f;
    orlith_model::features::Chart chart;
    chart.anchor.cell = cell("B4");
    sheet.charts.push_back(chart);
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "home.insertCells", {{"range", "3:5"}}), "null");
    EXPECT_EQ(at(session, "A6"), "13");
    EXPECT_EQ(sheet_at(session).rows->at(2).size, 40.0f);
    EXPECT_EQ(sheet_at(session).charts[0].anchor.cell, cell("B4"));
}

TEST(Cells, Refusals) {
    const std::string table = "error: This operation isn't allowed: it would shift cells in a table on your worksheet.";
    const std::string lost =
        "error: To prevent possible loss of data, Plenara Zarara cannot shift nonblank cells off of the worksheet.";
    const std::string locked = "error: The cell or chart you're trying to change is on a protected sheet.";
    const struct {
        const char* name;
        bool edges;  // values in the last column and the last row
        const char* id;
        json params;
        // An empty string accepts whatever error text comes back, as long as it is an error.
        std::string result;
    } cases[] = {
        {"part of a table", false, "home.insertCells", {{"range", "B25:B26"}}, table},
        {"whole rows skip the table check", false, "home.insertCells", {{"range", "B25:B26"}, {"shift", "entireRow"}},
         "null"},
        {"a cell pushed past the last column", true, "home.insertCells", {{"range", "B2:C2"}, {"shift", "right"}}, lost},
        {"a cell pushed past the last row", true, "home.insertCells", {{"range", "H1:H3"}}, lost},
        {"whole rows pushed past the last row", true, "home.insertCells", {{"range", "1:2"}}, lost},
        {"the edge cell is not in the band's rows", true, "home.insertCells", {{"range", "B3:C3"}, {"shift", "right"}},
         "null"},
        {"a locked cell moves on a protected sheet", false, "home.insertCells", {{"range", "J1"}}, locked},
        {"deletion never pushes off", true, "home.deleteCells", {{"range", "H1"}}, "null"},
        {"no such range", false, "home.insertCells", {{"range", "nowhere"}}, ""},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        Sheet& sheet = *book.sheet_mut(0);
        orlith_model::features::Table t;
        t.id = 1;
        t.name = "Table1";
        t.range = range("A20:C30");
        t.header_row = true;
        t.columns.resize(3);
        t.columns[0].name = "a";
        t.columns[1].name = "b";
        t.columns[2].name = "c";
        sheet.tables.push_back(t);
        if (c.edges) {
            // Values in the last column of row 2 and in columns H and A of the last row. Shifting
            // row 2 right or column H down would push one off the sheet, while a band in row 3
            // leaves them alone.
            sheet.set_value(1, orlith_core::addr::MAX_COL, Value::number(1));
            sheet.set_value(orlith_core::addr::MAX_ROW, 7, Value::number(2));
            sheet.set_value(orlith_core::addr::MAX_ROW, 0, Value::number(3));
        }
        // J2 sits directly below J1, so inserting at J1 has a cell to move; on the protected sheet
        // that move is what gets refused.
        sheet.set_value(1, 9, Value::number(4));
        // The case name switches protection on, so renaming a case can change what it tests.
        if (std::string_view(c.name).find("protected") != std::string_view::npos) sheet.protection.emplace();
        Session session = session_with(std::move(book));
        // A second handle on the workbook, kept so that its address can be compared after the
        // command.
        const auto before = session.active_doc()->wb;
        const std::string result = exec(session, c.id, c.params);
        if (c.result.empty()) {
            // rfind with position 0 matches at the start of the string and nowhere else.
            EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.name;
        } else {
            EXPECT_EQ(result, c.result) << c.name;
        }
        if (result != "null") {
            EXPECT_EQ(&session.active_doc()->wb.get(), &before.get()) << c.name;
        }
    }
}


// An array formula over L5:M6; a shift may move or delete it whole, never split it.
TEST(Cells, ShiftsThatWouldTearAnArrayAreRefused) {
    const std::string torn = "error: You can't change part of an array.";
    // The refused cases would move or remove part of the 2 by 2 block: L6 alone, M5 alone, its
    // lower row, or its upper row. The accepted ones take it as a whole: L4:M4 pushes both columns
    // down, K5:K6 pushes both rows right, L5:M6 removes it and L2:M3 pulls it up by two.
    const struct {
        const char* id;
        json params;
        std::string result;
    } cases[] = {
        {"home.insertCells", {{"range", "L6"}}, torn},
        {"home.insertCells", {{"range", "M5"}, {"shift", "right"}}, torn},
        {"home.deleteCells", {{"range", "L6:M6"}}, torn},
        {"home.deleteCells", {{"range", "K5"}, {"shift", "left"}}, torn},
        {"home.insertCells", {{"range", "L4:M4"}}, "null"},
        {"home.insertCells", {{"range", "K5:K6"}, {"shift", "right"}}, "null"},
        {"home.deleteCells", {{"range", "L5:M6"}}, "null"},
        {"home.deleteCells", {{"range", "L2:M3"}}, "null"},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        Formula array = Formula::make("A1:B2");
        array.array = range("L5:M6");
        // The formula is stored once, on L5, the first cell of its area; the other three cells are
        // covered by the array range alone.
        book.sheet_mut(0)->set_cell(4, 11, Cell{Value::number(1), FormulaRef(std::move(array)), 0});
        Session session = session_with(std::move(book));
        const auto before = session.active_doc()->wb;
        EXPECT_EQ(exec(session, c.id, c.params), c.result) << c.id << " " << c.params.dump();
        if (c.result != "null") {
            EXPECT_EQ(&session.active_doc()->wb.get(), &before.get()) << c.params.dump();
        }
    }
}

}  // namespace
