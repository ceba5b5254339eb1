/*
 * Runs the sort commands through a session and checks the sheet they leave behind. Each test
 * builds a small workbook, opens it with session_at, executes a command with JSON parameters, then
 * compares the reply, the column texts and, where it matters, formulas, row records, charts,
 * colours or the undo list. Most of them start from the same fruit table, whose row order shows at
 * once which rows moved. Rows and columns are counted from 0 when set through the model, but from
 * 1 in A1 names and in the parameters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_model/features/chart.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::features::AnchorMode;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The shown values of a column from `top` for `count` rows, "_" for a blank.
std::string column_text(const Sheet& sheet, std::string_view top, std::uint32_t count) {
    const CellRef at = cell(top);
    std::string out;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Value v = sheet.value(at.row + i, at.col);
        out += (i ? " " : "") + (v.is_empty() ? std::string("_") : v.display());
    }
    return out;
}

// Gives an empty string both for a cell that does not exist and for one without a formula.
std::string formula_at(const Sheet& sheet, std::string_view a1) {
    const CellRef at = cell(a1);
    const auto* found = sheet.cells.get(at.row, at.col);
    return found && found->formula ? found->formula.text() : "";
}

// The text is given without a leading equals sign, the same form in which formula_at returns it.
orlith_model::cell::Cell formula(std::string_view text) {
    return {{}, orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text)), 0};
}

// Name / Qty over four rows, Qty 3, 1, 4, 2.
Workbook fruit() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    column(sheet, "A1", {"Name", "Pear", "Apple", "Plum", "Fig"});
    column(sheet, "B1", {"Qty", "3", "1", "4", "2"});
    // Column D lies outside the ranges being sorted, so its r2 to r5 reveal any move that spills
    // over to whole rows.
    column(sheet, "D1", {"x", "r2", "r3", "r4", "r5"});
    return book;
}

// A key column may be a letter in either case, with or without $, or a number counted from 0 at
// the left edge of the range, so 1 in A1:B5 means B. Without a header parameter these ranges are
// sorted from row 2. A single row is sorted as it is even with header true, since taking it as the
// header would leave nothing. Entries such as "ABCD", "B2" or a bare 3 are passed over and the
// next readable key decides.
TEST(Sort, KeysPickTheirColumns) {
    const struct {
        const char* name;
        json params;
        const char* result;
        const char* names;
    } cases[] = {
        {"letters with $", {{"range", "A1:B5"}, {"keys", {{{"column", "$b"}}}}}, R"({"sorted":"A2:B5"})",
         "Name Apple Fig Pear Plum"},
        {"offset from the range", {{"range", "A1:B5"}, {"keys", {{{"column", 1}, {"order", "desc"}}}}},
         R"({"sorted":"A2:B5"})", "Name Plum Pear Fig Apple"},
        {"header false sorts the first row", {{"range", "A1:A5"}, {"header", false}, {"keys", {{{"column", "A"}}}}},
         R"({"sorted":"A1:A5"})", "Apple Fig Name Pear Plum"},
        {"one row ignores the header", {{"range", "A2:A2"}, {"header", true}, {"keys", {{{"column", "A"}}}}},
         R"({"sorted":"A2"})", "Name Pear Apple Plum Fig"},
        {"unreadable keys skipped",
         {{"range", "A1:B5"}, {"keys", {{{"column", "ABCD"}}, {{"column", "B2"}}, 3, {{"column", "A"}}}}},
         R"({"sorted":"A2:B5"})", "Name Apple Fig Pear Plum"},
    };
    for (const auto& c : cases) {
        // A new session for each case, because a sort changes the sheet that the next case expects
        // in its first order.
        Session session = session_at(fruit(), "A1");
        EXPECT_EQ(exec(session, "data.sort", c.params), c.result) << c.name;
        EXPECT_EQ(column_text(sheet_at(session), "A1", 5), c.names) << c.name;
        EXPECT_EQ(column_text(sheet_at(session), "D1", 5), "x r2 r3 r4 r5") << c.name;
    }
}

// An empty list, null and a list with no readable key all count as no key. The command then
// replies null, leaves the sheet alone and asks the interface for a dialog instead.
TEST(Sort, WithoutKeysOpensTheDialog) {
    for (const json& keys : {json::array(), json(nullptr), json::array({{{"column", "B2"}}})}) {
        Session session = session_at(fruit(), "A1");
        EXPECT_EQ(exec(session, "data.sort", {{"range", "A1:B5"}, {"keys", keys}}), "null");
        ASSERT_EQ(session.requests.size(), 1u);
        const auto* dialog = std::get_if<orlith_engine::UiRequest::OpenDialog>(&session.requests.back());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->kind, "sort");
        // The dialog is handed a header value although the command was given none, so it opens
        // with the header already decided.
        EXPECT_EQ(dialog->params, (json{{"range", "A1:B5"}, {"header", true}}));
        EXPECT_EQ(column_text(sheet_at(session), "A1", 5), "Name Pear Apple Plum Fig");
    }
}

TEST(Sort, RefusalsChangeNothing) {
    const json one_key = json::array({{{"column", "A"}}});
    json many = json::array();
    // One more than the 64 levels allowed; LimitsAreInclusive covers 64 itself.
    for (int i = 0; i < 65; ++i) many.push_back({{"column", "A"}});
    // GJI is column 5001, so A1:GJI4000 has 20,004,000 cells, one column over the limit of
    // 20,000,000. The row 4294967296 is 2 to the power of 32: cut down to 32 bits it would become
    // 0, and it is refused with the same message as 0.
    const struct {
        const char* name;
        json params;
        const char* error;
    } cases[] = {
        {"row 0", {{"range", "A1:B5"}, {"orientation", "columns"}, {"keys", {{{"row", 0}}}}},
         "error: invalid parameters for `data.sort`: sort key row must be 1 or greater"},
        {"row past 32 bits", {{"range", "A1:B5"}, {"orientation", "columns"}, {"keys", {{{"row", 4294967296u}}}}},
         "error: invalid parameters for `data.sort`: sort key row must be 1 or greater"},
        {"65 keys", {{"range", "A1:B5"}, {"keys", many}}, "error: too many sort levels (64 max)"},
        {"merged cells", {{"range", "A1:C5"}, {"keys", one_key}},
         "error: To do this, all the merged cells need to be the same size."},
        {"too large", {{"range", "A1:GJI4000"}, {"header", false}, {"keys", one_key}},
         "error: invalid parameters for `data.sort`: range too large"},
    };
    for (const auto& c : cases) {
        Workbook book = fruit();
        // This merge touches every range in the table, yet only one case reports it, so the key
        // and size checks have to win over the merge check.
        book.sheet_mut(0)->merges.push_back(range("B3:C3"));
        Session session = session_at(std::move(book), "A1");
        const std::string got = exec(session, "data.sort", c.params);
        // Drops the 7 characters of "error: " and searches for the rest, so the test does not
        // depend on how the reply wraps the message.
        EXPECT_NE(got.find(std::string(c.error).substr(7)), std::string::npos) << c.name << ": " << got;
        EXPECT_EQ(column_text(sheet_at(session), "A1", 5), "Name Pear Apple Plum Fig") << c.name;
        // A refused sort must not leave an undo entry either, or the user could undo a change that
        // never took place.
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.name;
    }
}

TEST(Sort, LimitsAreInclusive) {
    json keys = json::array();
    // Repeating the same key 64 times changes nothing in the order, so the result is that of a
    // single sort by Qty.
    for (int i = 0; i < 64; ++i) keys.push_back({{"column", "B"}});
    Session session = session_at(fruit(), "A1");
    EXPECT_EQ(exec(session, "data.sort", {{"range", "A1:B5"}, {"keys", keys}}), R"({"sorted":"A2:B5"})");
    EXPECT_EQ(column_text(sheet_at(session), "A1", 5), "Name Apple Fig Pear Plum");
    // 4,000 x 5,000 cells is exactly the limit.
    EXPECT_EQ(exec(session, "data.sort", {{"range", "A10:GJH4009"}, {"header", false}, {"keys", {{{"column", "A"}}}}}),
              R"({"sorted":"A10:GJH4009"})");
}

// Row 3 holds 3, 1, 2 in columns B to D, so the columns end up in the order C, D, B and row 1
// reads h2, h3, h1.
TEST(Sort, ColumnsOrientationSortsBySheetRow) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    column(sheet, "B1", {"h1", "x", "3"});
    column(sheet, "C1", {"h2", "y", "1"});
    column(sheet, "D1", {"h3", "z", "2"});
    // Index 1 is column B. The width is expected to stay there, although the contents of B go to
    // D.
    sheet.cols.make_mut()[1].size = 100.0f;
    Session session = session_at(std::move(book), "A1");
    EXPECT_EQ(exec(session, "data.sort", {{"range", "B1:D3"}, {"header", false}, {"orientation", "columns"},
                                          {"keys", {{{"row", 3}}}}}),
              R"({"sorted":"B1:D3"})");
    const Sheet& out = sheet_at(session);
    EXPECT_EQ(out.value(0, 1).display() + out.value(0, 2).display() + out.value(0, 3).display(), "h2h3h1");
    EXPECT_EQ(out.col_width(1), 100.0f);
}

TEST(Sort, QuickSortClampsTheActiveColumnIntoTheRange) {
    Session session = session_at(fruit(), "B3");
    // F9 is right of A1:B5, so the quick sort falls back to B, the nearest column in the range.
    // The second call names column A and the active cell no longer matters.
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("F9"));
    EXPECT_EQ(exec(session, "data.sortDescending", {{"range", "A1:B5"}}), R"({"sorted":"A2:B5"})");
    EXPECT_EQ(column_text(sheet_at(session), "B1", 5), "Qty 4 3 2 1");
    EXPECT_EQ(exec(session, "data.sortAscending", {{"range", "A1:B5"}, {"column", "A"}}), R"({"sorted":"A2:B5"})");
    EXPECT_EQ(column_text(sheet_at(session), "A1", 5), "Name Apple Fig Pear Plum");
    // Each quick sort is an undo step of its own, with its own label.
    EXPECT_EQ(session.active_doc()->undo.size(), 2u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Sort A to Z");
}

// Keys 3, 2, 1 turn the three rows round: row 2 goes to 4, row 3 stays, row 4 goes to 2. Relative
// references shift with their row, so B2*2 becomes B4*2, while $B$2*2 keeps its text. B1 moved up
// two rows would point above the sheet and becomes #REF!.
TEST(Sort, FormulasFollowTheirRowsAndOutsideReadersStay) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    column(sheet, "A1", {"k", "3", "2", "1"});
    column(sheet, "B1", {"v", "10", "20", "30"});
    sheet.set_cell(1, 2, formula("B2*2"));
    sheet.set_cell(2, 2, formula("$B$2*2"));
    sheet.set_cell(3, 2, formula("B1"));
    sheet.set_cell(0, 4, formula("C2"));
    Session session = session_at(std::move(book), "A1");
    EXPECT_EQ(exec(session, "data.sort", {{"range", "A1:C4"}, {"header", true}, {"keys", {{{"column", "A"}}}}}),
              R"({"sorted":"A2:C4"})");
    const Sheet& out = sheet_at(session);
    EXPECT_EQ(formula_at(out, "C4"), "B4*2");
    EXPECT_EQ(formula_at(out, "C3"), "$B$2*2");
    EXPECT_EQ(formula_at(out, "C2"), "#REF!");
    // A formula outside the range is not rewritten to follow the data. E1 still reads C2 and so
    // shows the error that has arrived there.
    EXPECT_EQ(formula_at(out, "E1"), "C2");
    // The results are calculated from the new places: C3 is 30 * 2 as B2 now holds 30, and C4 is
    // 10 * 2.
    EXPECT_EQ(column_text(out, "C2", 3), "#REF! 60 20");
    EXPECT_EQ(out.value(0, 4).display(), "#REF!");
}

// Size, outline, style and the custom flag belong to the row's contents and travel with them,
// while hidden belongs to the position. Index 1 (Pear) goes to 3 and index 4 (Fig) to 2, the
// hidden position that Apple leaves for index 1.
TEST(Sort, RowRecordsMoveButHiddenStays) {
    Workbook book = fruit();
    Sheet& sheet = *book.sheet_mut(0);
    auto& rows = sheet.rows.make_mut();
    rows[1].size = 40.0f;  // Pear
    rows[1].outline = 2;
    rows[1].style = 3;
    rows[1].custom = true;
    rows[2].hidden = true;                                                // Apple's position
    rows[4].size = 12.0f;  // Fig
    rows[4].custom = true;
    Session session = session_at(std::move(book), "A1");
    EXPECT_EQ(exec(session, "data.sort", {{"range", "A1:B5"}, {"keys", {{{"column", "A"}}}}}), R"({"sorted":"A2:B5"})");
    const Sheet& out = sheet_at(session);
    EXPECT_EQ(column_text(out, "A1", 5), "Name Apple Fig Pear Plum");
    const auto& moved = *out.rows;
    // Pear went to row 4 with its record; Fig to row 3, whose hidden flag stays.
    ASSERT_TRUE(moved.contains(3));
    EXPECT_EQ(moved.at(3).size, 40.0f);
    EXPECT_EQ(moved.at(3).outline, 2);
    EXPECT_EQ(moved.at(3).style, 3u);
    ASSERT_TRUE(moved.contains(2));
    EXPECT_EQ(moved.at(2).size, 12.0f);
    EXPECT_TRUE(moved.at(2).hidden);
    // Apple had no size of its own, so Pear's 40 must be gone from index 1. The row may have no
    // record at all or one without a size, and both are accepted.
    EXPECT_EQ(moved.contains(1) ? moved.at(1).size : std::nullopt, std::nullopt);
    // hidden_rows counts from 1, so this is index 2 above.
    EXPECT_EQ(hidden_rows(out), "3");
}

// Column D is outside A1:C5 and its r2 to r5 already ascend, so no row has to move.
TEST(Sort, AlreadySortedChangesNothing) {
    Workbook book = fruit();
    book.sheet_mut(0)->set_cell(1, 2, formula("B2"));
    Session session = session_at(std::move(book), "A1");
    // Held before the sort to compare identity, not text: a formula rebuilt with equal text would
    // fail the check below.
    const auto before = sheet_at(session).cells.get(1, 2)->formula;
    EXPECT_EQ(exec(session, "data.sort", {{"range", "A1:C5"}, {"keys", {{{"column", "D"}}}}}), R"({"sorted":"A2:C5"})");
    EXPECT_TRUE(sheet_at(session).cells.get(1, 2)->formula.ptr_eq(before));
    EXPECT_EQ(column_text(sheet_at(session), "A1", 5), "Name Pear Apple Plum Fig");
}

TEST(Sort, ChartsInSortedRowsMove) {
    Workbook book = fruit();
    Sheet& sheet = *book.sheet_mut(0);
    // One chart for each rule: anchored in a moved row, fixed by Absolute, in the same row but
    // right of the sorted columns, and movable without resizing.
    const struct {
        const char* at;
        AnchorMode mode;
    } charts[] = {{"A2", AnchorMode::MoveAndSize}, {"A2", AnchorMode::Absolute}, {"E2", AnchorMode::MoveAndSize},
                  {"B2", AnchorMode::MoveOnly}};
    for (const auto& c : charts) {
        orlith_model::features::Chart chart;
        chart.anchor.cell = cell(c.at);
        chart.anchor.mode = c.mode;
        // The offset of 5 plus the height of 10 ends at 15, well inside Pear's row of 60, so each
        // chart lies within the one row that moves.
        chart.anchor.dy = 5.0f;
        chart.anchor.height = 10.0f;
        chart.anchor.width = 30.0f;
        sheet.charts.push_back(chart);
    }
    sheet.rows.make_mut()[1].size = 60.0f;  // Pear's row, going to row 4
    Session session = session_at(std::move(book), "A1");
    EXPECT_EQ(exec(session, "data.sort", {{"range", "A1:B5"}, {"keys", {{{"column", "A"}}}}}), R"({"sorted":"A2:B5"})");
    const auto& out = sheet_at(session).charts;
    // Only the row of the anchor changes, from 2 to 4. Offset and height stay as they were, since
    // the row's size goes with it.
    EXPECT_EQ(out[0].anchor.cell, cell("A4"));
    EXPECT_EQ(out[0].anchor.dy, 5.0f);
    EXPECT_EQ(out[0].anchor.height, 10.0f);
    EXPECT_EQ(out[1].anchor.cell, cell("A2"));
    EXPECT_EQ(out[2].anchor.cell, cell("E2"));
    EXPECT_EQ(out[3].anchor.cell, cell("B4"));
}

TEST(Sort, CellColourOrdersBlackThenRedThenNoFill) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    orlith_model::style::Style black;
    black.fill.pattern = orlith_model::style::PatternType::Solid;
    black.fill.fg = orlith_model::style::Color::Rgb(0x000000);
    orlith_model::style::Style red = black;
    red.fill.fg = orlith_model::style::Color::Rgb(0xFF0000);
    const auto black_id = book.styles.intern(black);
    const auto red_id = book.styles.intern(red);
    column(sheet, "A1", {"none", "red", "black"});
    sheet.set_style(1, 0, red_id);
    sheet.set_style(2, 0, black_id);
    // The kind is matched exactly. "cellColor" sorts by fill, whereas "CellColor" is unknown and
    // leaves the rows as they were, still with a normal reply path.
    for (const char* by : {"cellColor", "CellColor"}) {
        // The workbook is passed as a copy here, not moved, so the second spelling starts from the
        // unsorted sheet.
        Session session = session_at(book, "A1");
        exec(session, "data.sort", {{"range", "A1:A3"}, {"header", false}, {"keys", {{{"column", "A"}, {"by", by}}}}});
        EXPECT_EQ(column_text(sheet_at(session), "A1", 3),
                  std::string(by) == "cellColor" ? "black red none" : "none red black")
            << by;
    }
}

// Text without a font colour of its own goes last rather than being treated as black, which would
// tie it with the black row and, coming first in the input, put it ahead.
TEST(Sort, FontColourPutsAutomaticLast) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    orlith_model::style::Style red;
    red.font.color = orlith_model::style::Color::Rgb(0xFF0000);
    orlith_model::style::Style past_palette;  // a theme index past 11 reads as black
    past_palette.font.color = orlith_model::style::Color::Theme(20, 0);
    column(sheet, "A1", {"auto", "red", "black"});
    sheet.set_style(1, 0, book.styles.intern(red));
    sheet.set_style(2, 0, book.styles.intern(past_palette));
    Session session = session_at(std::move(book), "A1");
    exec(session, "data.sort",
         {{"range", "A1:A3"}, {"header", false}, {"keys", {{{"column", "A"}, {"by", "fontColor"}}}}});
    EXPECT_EQ(column_text(sheet_at(session), "A1", 3), "black red auto");
}

// Moving four rows must count as one undo step, so that a single undo brings back the whole table.
TEST(Sort, UndoRestoresAndIsOneEntry) {
    Session session = session_at(fruit(), "A1");
    exec(session, "data.sort", {{"range", "A1:B5"}, {"keys", {{{"column", "B"}}}}});
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Sort");
    exec(session, "edit.undo");
    EXPECT_EQ(column_text(sheet_at(session), "A1", 5), "Name Pear Apple Plum Fig");
}

}  // namespace

// The sorted rows are rebuilt whole when they hold most of the sheet's cells and
// set cell by cell otherwise: both give the same sheet, whether the range
// leaves cells of its rows outside it or takes the rows whole.
TEST(Sort, SameResultWhetherTheRowsHoldMostCellsOrFew) {
    // The count of filler cells, far below the table, decides which way the rows are written: with
    // 1 the table's rows hold most of the cells, with 500 they hold few.
    const auto sorted_sheet = [](std::uint32_t filler_rows, const char* range) {
        Workbook book = Workbook::make();
        Sheet& sheet = *book.sheet_mut(0);
        column(sheet, "A1", {"left", "a2", "a3", "a4", "a5", "a6"});
        column(sheet, "B1", {"k", "3", "", "1", "b", "2"});
        column(sheet, "C1", {"v", "10", "20", "", "40", "50"});
        column(sheet, "F1", {"right", "f2", "f3", "f4", "f5", "f6"});
        // Each formula reads column C of its own row, so after the sort its text must again name
        // the row it stands in.
        for (std::uint32_t row = 1; row <= 5; ++row)
            sheet.set_cell(row, 3, formula("C" + std::to_string(row + 1) + "*2"));
        for (std::uint32_t row = 0; row < filler_rows; ++row) sheet.set_value(100 + row, 0, Value::number(row));
        Session session = session_at(std::move(book), "B1");
        exec(session, "data.sort", {{"range", range}, {"header", true}, {"keys", {{{"column", "B"}}}}});
        std::string out;
        const Sheet& done = sheet_at(session);
        for (const char* col : {"A1", "B1", "C1", "D1", "F1"}) out += column_text(done, col, 6) + " | ";
        for (const char* at : {"D2", "D3", "D4", "D5", "D6"}) out += formula_at(done, at) + " ";
        return out + column_text(done, "A101", 1);
    };
    // Keys 3, blank, 1, b, 2 sort to 1, 2, 3, b, blank, taking rows 4, 6, 2, 5, 3 in turn. Columns
    // A and F are outside B1:D6 and stay put. D follows C: the blank gives 0 and 50 gives 100.
    const std::string few = sorted_sheet(1, "B1:D6");
    EXPECT_EQ(few, "left a2 a3 a4 a5 a6 | k 1 2 3 b _ | v _ 50 10 40 20 | _ 0 100 20 80 40 | right f2 f3 f4 f5 f6 | "
                   "C2*2 C3*2 C4*2 C5*2 C6*2 0");
    EXPECT_EQ(sorted_sheet(500, "B1:D6"), few);
    // The wider range takes A and F along, so both now show the row order 4, 6, 2, 5, 3 while B to
    // D read as before.
    const std::string whole = sorted_sheet(1, "A1:F6");
    EXPECT_EQ(whole, "left a4 a6 a2 a5 a3 | k 1 2 3 b _ | v _ 50 10 40 20 | _ 0 100 20 80 40 | right f4 f6 f2 f5 f3 | "
                     "C2*2 C3*2 C4*2 C5*2 C6*2 0");
    EXPECT_EQ(sorted_sheet(500, "A1:F6"), whole);
}
