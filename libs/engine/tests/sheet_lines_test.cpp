/*
 * Exercises inserting and deleting whole rows and columns through session commands, with some
 * direct calls to the function that works out which lines to delete. The tests prepare a workbook,
 * run a command by name and check its answer, then read cells, formulas, row records and merges
 * back from the session. Undo is used throughout to show that a command is one step, however many
 * areas it covers. The later tests cover protection, the clipboard of several documents, and which
 * parts of the cell store an edit may replace.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/sheet.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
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
namespace sheet_cmd = orlith_engine::cmd::sheet;

constexpr std::uint32_t LAST_ROW = orlith_core::addr::MAX_ROW;

// Stores no result with the formula, so a number read from the cell later has been calculated
// after loading.
void put_formula(Sheet& sheet, std::string_view a1, std::string_view text) {
    const auto at = cell(a1);
    sheet.set_cell(at.row, at.col, Cell{{}, FormulaRef(Formula::make(text)), 0});
}

void put_number(Sheet& sheet, std::string_view a1, double n) {
    const auto at = cell(a1);
    sheet.set_value(at.row, at.col, Value::number(n));
}

// "=text" for a formula cell, the shown value otherwise, "" for nothing.
std::string at(const Session& session, std::string_view a1, std::size_t sheet = 0) {
    const auto pos = cell(a1);
    const Cell* c = sheet_at(session, sheet).cells.get(pos.row, pos.col);
    if (c == nullptr) return "";
    return c->formula ? "=" + c->formula.text() : c->value.display();
}

// Where the marker 7 ended up along column A (rows) or row 1 (columns), as A1 text.
std::string marker(const Session& session) {
    // Expects a single 7 on the sheet and reports the first one found; "gone" means that the
    // command lost it.
    for (const auto& entry : sheet_at(session).cells.iter())
        if (entry.cell.value == Value::number(7)) return orlith_core::addr::RangeRef{entry.pos, entry.pos}.a1();
    return "gone";
}

TEST(InsertLines, CountsAndAxes) {
    // Without a count, the size of the range decides: "3:5" inserts three rows and A3 moves to A6.
    // A count replaces that size, and 0 is raised to 1. The fraction 4.5 is not taken as a count,
    // so the one column of A1 decides and the marker goes from B1 to C1, not F1.
    const struct {
        const char* id;
        json params;
        const char* marker;  // the marker starts on A3 for rows and on B1 for columns
    } cases[] = {
        {"home.insertRows", {{"rows", "3:5"}}, "A6"},
        {"home.insertRows", {{"rows", "3:5"}, {"count", 1}}, "A4"},
        {"home.insertRows", {{"rows", "3:5"}, {"count", 0}}, "A4"},
        {"home.insertRows", {{"range", "A3:C4"}}, "A5"},
        {"home.insertRows", {{"rows", "4:4"}}, "A3"},
        {"home.insertColumns", {{"cols", "B:C"}}, "D1"},
        {"home.insertColumns", {{"cols", "B:C"}, {"count", 4}}, "F1"},
        {"home.insertColumns", {{"cols", "A1"}, {"count", 4.5}}, "C1"},
    };
    for (const auto& c : cases) {
        Session session = session_with(Workbook::make());
        const bool rows = std::string_view(c.id) == "home.insertRows";
        // Writes straight into the session's workbook, because the start cell depends on the axis.
        put_number(*session.active_doc()->wb.make_mut().sheet_mut(0), rows ? "A3" : "B1", 7);
        EXPECT_EQ(exec(session, c.id, c.params), "null") << c.params.dump();
        EXPECT_EQ(marker(session), c.marker) << c.id << " " << c.params.dump();
    }
}

// References from the same sheet, from another sheet and from a defined name must follow the moved
// cell alike. A2 lies above the insertion and keeps its address.
TEST(InsertLines, FormulasElsewhereFollowAndUndoRestores) {
    Workbook book = book_of({"Sheet1", "Sheet2"});
    put_number(*book.sheet_mut(0), "A3", 5);
    put_formula(*book.sheet_mut(0), "C1", "=A3*2");
    put_formula(*book.sheet_mut(1), "A1", "=Sheet1!A3+Sheet1!A2");
    orlith_model::workbook::DefinedName third;
    third.name = "Third";
    third.formula = "Sheet1!$A$3";
    book.names.push_back(third);
    Session session = session_with(std::move(book));

    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "3:5"}}), "null");
    EXPECT_EQ(at(session, "A6"), "5");
    EXPECT_EQ(at(session, "C1"), "=A6*2");
    EXPECT_EQ(at(session, "A1", 1), "=Sheet1!A6+Sheet1!A2");
    EXPECT_EQ(session.active_doc()->wb->names[0].formula, "Sheet1!$A$6");
    EXPECT_EQ(exec(session, "sheet.read", {{"range", "C1"}}), R"({"range":"C1","sheet":"Sheet1","values":[[10.0]]})");

    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Insert Sheet Rows"})");
    EXPECT_EQ(at(session, "A3"), "5");
    EXPECT_EQ(at(session, "C1"), "=A3*2");
    // Undoing the sole command empties the list, so writing the cells beforehand left no entries
    // there.
    EXPECT_EQ(session.active_doc()->undo.size(), 0u);
}

TEST(InsertLines, RefusalsAtTheSheetsEnd) {
    const std::string past_end =
        "error: invalid parameters for `home.insertRows`: the inserted lines would extend past the end of the "
        "worksheet";
    const std::string loss = "error: " + std::string(sheet_cmd::LOSS_OF_DATA);
    // One row may go in at the last row if nothing there would be pushed off; two would reach past
    // the end. A value, a formula or just a fill on the last row stops an insertion anywhere above
    // it. A bad range is reported under `rows` even when it was passed as "range".
    const struct {
        const char* name;
        const char* fill;  // "" none, "value", "formula", "format"
        json params;
        std::string result;
    } cases[] = {
        {"last row, one", "", {{"rows", "1048576:1048576"}}, "null"},
        {"last row, two", "", {{"rows", "1048576:1048576"}, {"count", 2}}, past_end},
        {"value on the last row", "value", {{"rows", "10:10"}}, loss},
        {"formula on the last row", "formula", {{"rows", "10:10"}}, loss},
        {"fill on the last row", "format", {{"rows", "10:10"}}, loss},
        {"columns past the end", "", {{"cols", "XFD:XFD"}, {"count", 2}},
         "error: invalid parameters for `home.insertColumns`: the inserted lines would extend past the end of the "
         "worksheet"},
        {"a bad range", "", {{"rows", "3:x"}}, "error: invalid parameters for `rows`: not a range: 3:x"},
        {"a bad range under range", "", {{"range", "nope"}}, "error: invalid parameters for `rows`: not a range: nope"},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        Sheet& sheet = *book.sheet_mut(0);
        put_number(sheet, "A5", 1);
        const std::string fill = c.fill;
        if (fill == "value") sheet.set_value(LAST_ROW, 3, Value::number(1));
        if (fill == "formula") sheet.set_cell(LAST_ROW, 3, Cell{{}, FormulaRef(Formula::make("=1")), 0});
        // The cell has a style and no content, to show that formatting alone counts as something
        // to lose. The style must be interned in this workbook first, since cells refer to it by
        // the returned id.
        if (fill == "format") {
            orlith_model::style::Style yellow;
            yellow.fill.pattern = orlith_model::style::PatternType::Solid;
            yellow.fill.fg = orlith_model::style::Color::Rgb(0xFFFF00);
            sheet.set_style(LAST_ROW, 3, book.styles.intern(yellow));
        }
        Session session = session_with(std::move(book));
        const bool cols = c.params.contains("cols");
        EXPECT_EQ(exec(session, cols ? "home.insertColumns" : "home.insertRows", c.params), c.result) << c.name;
        // A refused insertion leaves no undo entry.
        EXPECT_EQ(session.active_doc()->undo.size(), c.result == "null" ? 1u : 0u) << c.name;
    }
}

TEST(InsertLines, NewLinesTakeTheLineBeforeShownAndUngrouped) {
    Workbook book = Workbook::make();
    orlith_model::style::Style grey;
    grey.fill.fg = orlith_model::style::Color::Rgb(0xC8C8C8);
    const auto style = book.styles.intern(grey);
    // Row 4 is given a height of 30, hidden, grouped at level 2 and styled. Setting every flag
    // shows which ones new rows inherit and which are reset.
    const orlith_model::features::LineInfo tall{30.0f, true, 2, true, style, true, std::nullopt};
    book.sheet_mut(0)->rows.make_mut()[3] = tall;
    Session session = session_with(std::move(book));

    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "5:6"}}), "null");
    const auto& rows = *sheet_at(session).rows;
    // The new rows 5 and 6 take the height and style of row 4, but are shown and ungrouped;
    // otherwise inserted rows could be invisible at once.
    for (std::uint32_t row : {4u, 5u}) {
        ASSERT_TRUE(rows.contains(row)) << row;
        EXPECT_EQ(rows.at(row), (orlith_model::features::LineInfo{30.0f, false, 0, false, style, true, std::nullopt}));
    }
    EXPECT_TRUE(rows.at(3).hidden);

    // Nothing lies before row 1, so the new first row gets no record, while the record of row 4
    // moves down to index 4.
    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "1:1"}}), "null");
    EXPECT_FALSE(sheet_at(session).rows->contains(0));
    EXPECT_TRUE(sheet_at(session).rows->contains(4));
}

TEST(DeleteLines, AreasMergeAndRunHighestFirst) {
    Session session = session_with(Workbook::make());
    // An area is a zero-based first line and a number of lines. Touching or overlapping areas
    // join: 4:6 and 3:5 become {2, 4}, rows 3 to 6. The highest comes first, so deleting it leaves
    // the positions of the others valid. A count of 100 from row 1048570 is cut to the 7 rows
    // left, and the reversed "C:B" reads as B:C.
    const struct {
        json params;
        std::vector<sheet_cmd::LineArea> areas;
    } cases[] = {
        {{{"rows", "5:6,2:3"}}, {{4, 2}, {1, 2}}},
        {{{"rows", "2:3,4:5"}}, {{1, 4}}},
        {{{"rows", "4:6,3:5, 9:9"}}, {{8, 1}, {2, 4}}},
        {{{"rows", "3:5"}, {"count", 0}}, {{2, 1}}},
        {{{"rows", "1048570:1048570"}, {"count", 100}}, {{1048569, 7}}},
        {{{"cols", "C:B,E:E"}}, {{4, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        const bool cols = c.params.contains("cols");
        const auto areas = sheet_cmd::delete_areas(session, c.params, cols ? sheet_cmd::Axis::Cols : sheet_cmd::Axis::Rows);
        ASSERT_TRUE(areas) << c.params.dump();
        EXPECT_EQ(*areas, c.areas) << c.params.dump();
    }
    // The trailing comma leaves an empty last part, which is refused; the message therefore ends
    // with nothing after the colon.
    EXPECT_EQ(exec(session, "home.deleteRows", {{"rows", "3:5,"}}), "error: invalid parameters for `rows`: not a range: ");
}

TEST(DeleteLines, CellsCloseUpAndReferencesShrinkOrBreak) {
    Workbook book = book_of({"Sheet1", "Sheet2"});
    for (int row = 1; row <= 10; ++row) put_number(*book.sheet_mut(0), "A" + std::to_string(row), row);
    put_formula(*book.sheet_mut(1), "A1", "=SUM(Sheet1!B2:B10)");
    put_formula(*book.sheet_mut(1), "A2", "=Sheet1!B5");
    Session session = session_with(std::move(book));

    // Three of the nine rows in B2:B10 go, so the sum shrinks to B2:B7, while the single reference
    // B5 has lost its cell.
    EXPECT_EQ(exec(session, "home.deleteRows", {{"rows", "4:6"}}), "null");
    EXPECT_EQ(exec(session, "sheet.read", {{"range", "Sheet2!A1:A2"}, {"formulas", true}}),
              R"~({"range":"A1:A2","sheet":"Sheet2","values":[["=SUM(Sheet1!B2:B7)"],["=#REF!"]]})~");
    EXPECT_EQ(at(session, "A4"), "7");

    // Column A now holds 1 2 3 7 8 9 10. The next deletion takes 2, 3, 8 and 9, so a range of
    // seven rows shrinks to three and both single references break.
    put_formula(*session.active_doc()->wb.make_mut().sheet_mut(1), "B1", "=SUM(Sheet1!A1:A7)+Sheet1!A6+Sheet1!A3");
    EXPECT_EQ(exec(session, "home.deleteRows", {{"rows", "5:6,2:3"}}), "null");
    EXPECT_EQ(at(session, "B1", 1), "=SUM(Sheet1!A1:A3)+#REF!+#REF!");
    EXPECT_EQ(exec(session, "home.deleteRows", {{"rows", "3:3,1:1"}}), "null");
    EXPECT_EQ(at(session, "B1", 1), "=SUM(Sheet1!A1:A1)+#REF!+#REF!");
    // The last command deleted two separate areas, and one undo must bring back both: the values 1
    // 7 10.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Delete Sheet Rows"})");
    std::string column;
    for (const auto& entry : sheet_at(session).cells.iter()) column += entry.cell.value.display() + " ";
    EXPECT_EQ(column, "1 7 10 ");

    // Back to the state after the first deletion, where A2 still holds 2.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Delete Sheet Rows"})");
    EXPECT_EQ(at(session, "A2"), "2");
    EXPECT_EQ(exec(session, "home.deleteColumns", {{"cols", "A:A"}}), "null");
    EXPECT_EQ(at(session, "A1"), "");
}

TEST(DeleteLines, CountStopsAtTheLastRow) {
    Workbook book = Workbook::make();
    // Fills the last nine rows, 1048568 to 1048576, to see what remains above the deleted ones.
    for (std::uint32_t row = LAST_ROW - 8; row <= LAST_ROW; ++row) book.sheet_mut(0)->set_value(row, 0, Value::number(row));
    Session session = session_with(std::move(book));
    // Just seven rows exist from row 1048570 on. The count stops there without an error, leaving
    // the first two filled rows.
    EXPECT_EQ(exec(session, "home.deleteRows", {{"rows", "1048570:1048570"}, {"count", 100}}), "null");
    const auto used = sheet_at(session).used_range();
    ASSERT_TRUE(used);
    EXPECT_EQ(used->a1(), "A1048568:A1048569");
}

TEST(Lines, ProtectedSheets) {
    const std::string refused = "error: The cell or chart you're trying to change is on a protected sheet.";
    // Inserting depends on the sheet's permission alone and ignores locked cells. Deleting needs
    // its permission and also unlocked rows without a locked cell in them.
    const struct {
        const char* name;
        bool allow_insert;
        bool allow_delete;
        bool unlock_rows;  // rows 2 to 3 formatted unlocked
        bool locked_cell;  // with one locked cell left in them
        const char* id;
        std::string result;
    } cases[] = {
        {"insert refused", false, true, true, false, "home.insertRows", refused},
        {"insert allowed over locked cells", true, false, false, true, "home.insertRows", "null"},
        {"delete refused", true, false, true, false, "home.deleteRows", refused},
        {"delete of locked rows", false, true, false, false, "home.deleteRows", refused},
        {"delete of unlocked rows", false, true, true, false, "home.deleteRows", "null"},
        {"delete with a locked cell", false, true, true, true, "home.deleteRows", refused},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        orlith_model::style::Style open;
        open.protection.locked = false;
        const auto unlocked = book.styles.intern(open);
        Sheet& sheet = *book.sheet_mut(0);
        sheet.protection.emplace();
        sheet.protection->insert_rows = c.allow_insert;
        sheet.protection->delete_rows = c.allow_delete;
        // Unlocks the rows through their records, which covers cells that were never written. With
        // the records left out, the rows count as locked even though B2 itself is unlocked.
        if (c.unlock_rows)
            for (std::uint32_t row : {1u, 2u}) sheet.rows.make_mut()[row].style = unlocked;
        put_number(sheet, "B2", 1);
        sheet.set_style(1, 1, unlocked);
        // E3 gets style 0 instead of the unlocked one, so it stays locked inside rows whose
        // records are unlocked.
        if (c.locked_cell) sheet.set_cell(2, 4, Cell{Value::number(2), {}, 0});
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, c.id, {{"rows", "2:3"}}), c.result) << c.name;
    }
}

TEST(Lines, CopyModeEndsOnlyForTheEditedDocument) {
    Session session = session_with(Workbook::make());
    session.docs.push_back(orlith_engine::DocState::make(Workbook::make(), std::nullopt, "Book2"));
    // The copy is made in document 0 and then in document 1, but the edit goes to document 0 both
    // times. The clipboard must survive just in the second round, when its source was not edited.
    for (const std::size_t source : {0u, 1u}) {
        session.active = source;
        put_number(*session.active_doc()->wb.make_mut().sheet_mut(0), "A1", 1);
        EXPECT_NE(exec(session, "edit.copy", {{"range", "A1"}}).find("range"), std::string::npos);
        session.active = 0;
        EXPECT_EQ(exec(session, "home.insertColumns", {{"cols", "C:C"}}), "null");
        EXPECT_EQ(session.clipboard.has_value(), source == 1) << source;
    }
    session.active = 0;
    EXPECT_EQ(exec(session, "edit.copy", {{"range", "A1"}}).substr(0, 2), "{\"");
    // From row 1, a count of 1048576 fits the sheet exactly, so the refusal is about the value in
    // A1 that would be pushed off, not about the sheet's end. A refused command leaves the
    // clipboard alone, even in its own document.
    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "1:1"}, {"count", 1048576}}),
              "error: " + std::string(sheet_cmd::LOSS_OF_DATA));
    EXPECT_TRUE(session.clipboard.has_value());
}

}  // namespace

namespace {

// Rows are stored in shared bands, and an edit at row 200 should replace bands from the affected
// one on. Keeping the earlier ones shared is what makes an edit low on a large sheet cheap.
TEST(Lines, OnlyBandsFromTheFirstMovedLineOnAreTouched) {
    Workbook book = Workbook::make();
    for (std::uint32_t row = 0; row < 320; ++row) book.sheet_mut(0)->set_value(row, 0, Value::number(row));
    Session session = session_with(std::move(book));
    for (const char* id : {"home.insertRows", "home.deleteRows"}) {
        const auto before = sheet_at(session).cells.bands();
        // Copies the slots, so the old bands can still be compared after the command has changed
        // the sheet's own list.
        const std::vector<orlith_model::store::BandSlot> old(before.begin(), before.end());
        EXPECT_EQ(exec(session, id, {{"rows", "200:201"}}), "null") << id;
        const auto after = sheet_at(session).cells.bands();
        // ptr_eq asks whether it is the same band object; a copy with equal cells would fail. Row
        // 200 falls in the band at index 3, which must be a new one.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(after[i].band.ptr_eq(old[i].band)) << id << " band " << i;
        EXPECT_FALSE(after[3].band.ptr_eq(old[3].band)) << id;
    }
}

}  // namespace

namespace {

TEST(Lines, MergedAreasFollowTheCommandsAndUndo) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->merges = {range("D2:E3")};
    Session session = session_with(std::move(book));
    // Reads the merges through document.inspect, so the checks also cover what a client of the
    // commands is shown.
    const auto merges = [&] {
        return json::parse(exec(session, "document.inspect"))["sheets"][0]["merges"].dump();
    };
    // Row 3 lies inside D2:E3, so the area grows by one row.
    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "3:3"}}), "null");
    EXPECT_EQ(merges(), R"(["D2:E4"])");
    EXPECT_EQ(exec(session, "home.insertColumns", {{"cols", "A:B"}}), "null");
    EXPECT_EQ(merges(), R"(["F2:G4"])");
    // Removing column G leaves one column but three rows, which is still a merge.
    EXPECT_EQ(exec(session, "home.deleteColumns", {{"cols", "G:G"}}), "null");
    EXPECT_EQ(merges(), R"(["F2:F4"])");
    // Of F2:F4 a single cell remains, so the merge is dropped rather than kept as an area of one.
    EXPECT_EQ(exec(session, "home.deleteRows", {{"rows", "2:3"}}), "null");
    EXPECT_EQ(merges(), "[]");
    // Four commands ran, so four undos lead back to the first area, including the merge that had
    // disappeared.
    for (int i = 0; i < 4; ++i) EXPECT_NE(exec(session, "edit.undo").find("undone"), std::string::npos);
    EXPECT_EQ(merges(), R"(["D2:E3"])");
}

}  // namespace
