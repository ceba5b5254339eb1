/*
 * Checks the commands that put typed text or JSON values into cells, by running them on an
 * in-memory session and comparing the reply text. A refusal comes back as a string starting with
 * `error: `, so success and failure are compared in the same way. The helpers build a session
 * around one workbook and one active cell, because a command given no address falls back on that
 * cell, and array entry and fill also depend on the selection. Afterwards the tests read the
 * stored cells straight from the workbook, where rows and columns count from zero.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/table.h"
#include "edit_fixture.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::run;
using orlith_engine::selection::Selection;
using orlith_engine::testing::cell;
using orlith_engine::testing::Value;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// Takes the workbook by value and moves it into the document, so a test has to finish preparing
// `book` before the call. Later changes go through `active_doc()`.
Session session_at(std::string_view active, Workbook book = Workbook::make()) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    session.active_doc()->sel = Selection::at(cell(active));
    return session;
}

// B2:C3 selected with B2 active over a sheet whose B3, C2 and C3 hold styled
// numbers, and a table over E1:F4 when asked.
Session array_selection(bool table) {
    Workbook book = Workbook::make();
    orlith_model::style::Style bold = book.styles.get(0);
    bold.font.bold = true;
    // A cell refers to its style by id, so the bold style must be interned in this workbook before
    // the loop can hand it to the cells.
    const auto style = book.styles.intern(std::move(bold));
    for (std::string_view a1 : {"B3", "C2", "C3"}) {
        const auto at = cell(a1);
        book.sheet_mut(0)->set_cell(at.row, at.col, orlith_model::cell::Cell{Value::number(7), {}, style});
    }
    if (table) {
        orlith_model::features::Table t;
        t.name = "Table1";
        t.range = orlith_engine::testing::range("E1:F4");
        book.sheet_mut(0)->tables.push_back(std::move(t));
    }
    Session session = session_at("B2", std::move(book));
    // With a table the selection moves to E2:F3, wholly inside E1:F4. `ranges` and `active` are
    // separate fields and must be changed together, or the active cell would lie outside the
    // selected range.
    session.active_doc()->sel.ranges = {orlith_engine::testing::range(table ? "E2:F3" : "B2:C3")};
    session.active_doc()->sel.active = cell(table ? "E2" : "B2");
    return session;
}

// Gives "none" when no cell is stored at the address and "" when a cell is stored without content,
// for example one kept for its style. A formula comes back without its leading "=", so "=A1" reads
// as "A1".
std::string formula_at(const Session& session, std::string_view a1) {
    const auto at = cell(a1);
    const auto* c = session.active_doc()->wb->sheet(0)->cells.get(at.row, at.col);
    if (c == nullptr) return "none";
    return c->formula ? c->formula.text() : c->value.display();
}

TEST(CellSet, StoresTheEntryAndReportsItsValue) {
    Session session = session_at("A1");
    EXPECT_EQ(run(session, "cell.set", {{"cell", "B2"}, {"value", 5}}), R"({"cell":"B2","value":"5"})");
    EXPECT_EQ(run(session, "cell.set", {{"input", "x"}}), R"({"cell":"A1","value":"x"})");
    EXPECT_EQ(run(session, "cell.set", {{"cell", "B2"}}),
              "error: invalid parameters for `cell.set`: missing `input` (or `value`)");
    // The message goes on with details of the formula error, so only its start is compared:
    // `rfind(text, 0)` gives 0 exactly when the reply begins with `text`.
    EXPECT_EQ(run(session, "cell.set", {{"input", "=1+"}}).rfind("error: There's a problem with this formula: ", 0),
              0u);
    // Both refused runs must have left no undo entry. The newest entry is then the "x" typed into
    // A1, and undoing it leaves A1 without a stored cell.
    EXPECT_EQ(run(session, "edit.undo", json::object()), R"({"undone":"Enter Cell"})");
    EXPECT_EQ(formula_at(session, "A1"), "none");
}

TEST(CellSet, WithoutACellWritesTheActiveCellOfTheNamedSheet) {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    Session session = session_at("C3", std::move(book));
    EXPECT_EQ(run(session, "cell.set", {{"sheet", "Sheet2"}, {"input", "x"}}), R"({"cell":"C3","value":"x"})");
    // C3 is row 2, column 2 counted from zero. The address comes from the selection while the
    // sheet comes from the `sheet` parameter, so the shown sheet must stay empty here.
    EXPECT_EQ(session.active_doc()->wb->sheet(1)->value(2, 2).display(), "x");
    EXPECT_TRUE(session.active_doc()->wb->sheet(0)->value(2, 2).is_empty());
}

TEST(CellSet, ArrayEntryCoversTheSelectionAndClearsItsOtherCells) {
    Session session = array_selection(false);
    // The first 14 characters are `{"cell":"B2","`, which shows that the entry went in without
    // fixing the computed value in the test.
    EXPECT_EQ(run(session, "cell.set", {{"cell", "B2"}, {"input", "=A1:B2+1"}, {"array", true}}).substr(0, 14),
              R"({"cell":"B2",")");
    const auto* b2 = session.active_doc()->wb->sheet(0)->cells.get(1, 1);
    ASSERT_TRUE(b2 != nullptr && b2->formula);
    EXPECT_EQ(b2->formula.array(), orlith_engine::testing::range("B2:C3"));
    const auto* c3 = session.active_doc()->wb->sheet(0)->cells.get(2, 2);
    ASSERT_NE(c3, nullptr);
    // The array covers B2:C3, so C3 loses its 7 but its cell stays stored, because the bold style
    // must outlive the content.
    EXPECT_FALSE(c3->has_content());
    EXPECT_TRUE(session.active_doc()->wb->styles.get(c3->style).font.bold);

    // C5 lies outside the selected B2:C3, so the array covers just the named cell and not the
    // selection.
    EXPECT_EQ(run(session, "cell.set", {{"cell", "C5"}, {"input", "=1"}, {"array", true}}).substr(0, 14),
              R"({"cell":"C5",")");
    EXPECT_EQ(session.active_doc()->wb->sheet(0)->cells.get(4, 2)->formula.array(),
              orlith_engine::testing::range("C5"));

    Session plain = array_selection(false);
    // Text that is no formula is stored as a plain value even with `array` set, yet the other
    // selected cells are still cleared: C2 reads "" because its styled cell remains.
    EXPECT_EQ(run(plain, "cell.set", {{"cell", "B2"}, {"input", "4"}, {"array", true}}), R"({"cell":"B2","value":"4"})");
    EXPECT_EQ(formula_at(plain, "C2"), "");
}

TEST(CellSet, ArrayEntryOverATableMustBeOneCell) {
    Session session = array_selection(true);
    // E2 is in the selection E2:F3, so the array would span four table cells and is refused. E5 is
    // outside both the selection and the table, which ends at row 4, so there the entry is one
    // cell and goes in.
    EXPECT_EQ(run(session, "cell.set", {{"cell", "E2"}, {"input", "=1"}, {"array", true}}),
              "error: Multi-cell array formulas aren't allowed in tables.");
    EXPECT_EQ(run(session, "cell.set", {{"cell", "E5"}, {"input", "=1"}, {"array", true}}).substr(0, 14),
              R"({"cell":"E5",")");
}

TEST(CellSet, RefusesALockedCellOfAProtectedSheetBeforeAnyChange) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->protection.emplace();
    Session session = session_at("A1", std::move(book));
    // Holding this handle keeps the old workbook alive, so its address cannot be reused. Comparing
    // addresses then shows that no new workbook was installed, not even one with equal contents.
    const auto before = session.active_doc()->wb;
    EXPECT_EQ(run(session, "cell.set", {{"input", "1"}}).rfind("error: ", 0), 0u);
    EXPECT_EQ(&session.active_doc()->wb.get(), &before.get());
}

TEST(RangeSetValues, WritesRowsFromTheOrigin) {
    Session session = session_at("A1");
    // The count is five: 1, "x", "=A1", true and null. The empty row writes nothing but still
    // takes up row 3, a bare value stands for a row of one cell, and null is counted although C5
    // ends up with no stored cell.
    EXPECT_EQ(run(session, "range.setValues",
                  {{"range", "B2"}, {"values", json::parse(R"([[1,"x"],[],"=A1",[true,null]])")}}),
              R"({"cells":5})");
    EXPECT_EQ(formula_at(session, "B2"), "1");
    EXPECT_EQ(formula_at(session, "C2"), "x");
    EXPECT_EQ(formula_at(session, "B4"), "A1");
    EXPECT_EQ(formula_at(session, "B5"), "TRUE");
    EXPECT_EQ(formula_at(session, "C5"), "none");
    // The second row fails to parse, so the valid 1 for D1 must not be kept either: the values go
    // in together or not at all.
    EXPECT_EQ(run(session, "range.setValues", {{"range", "D1"}, {"values", json::parse(R"([[1],["=1+"]])")}})
                  .rfind("error: There's a problem", 0),
              0u);
    EXPECT_EQ(formula_at(session, "D1"), "none");
    EXPECT_EQ(run(session, "range.setValues", {{"range", "B2"}}),
              "error: invalid parameters for `range.setValues`: missing `values` (array of rows)");
    EXPECT_EQ(run(session, "range.setValues", {{"range", "B2"}, {"values", json::array({json::array({1, 2})})}}),
              R"({"cells":2})");
    // XFC is the last column but one, so the third value has no column to go to. It is dropped
    // without an error and the count is 2.
    EXPECT_EQ(run(session, "range.setValues", {{"range", "XFC1"}, {"values", json::array({json::array({1, 2, 3})})}}),
              R"({"cells":2})");
    // One row more than the 1,048,576 a sheet holds. The row count alone causes the refusal, since
    // the rows are all null.
    EXPECT_EQ(run(session, "range.setValues", {{"values", json(std::vector<json>(1'048'577))}}),
              "error: invalid parameters for `range.setValues`: too many rows");
}

TEST(RangeFill, ShiftsRelativeReferencesFromTheActiveCell) {
    Session session = session_at("A1");
    // The formula is read as if typed in the active cell A1. A3 lies two rows lower, so B1 becomes
    // B3 there, while the absolute $B$1 stays the same in the next case.
    EXPECT_EQ(run(session, "range.fill", {{"range", "A1:A3"}, {"input", "=B1"}}), "null");
    EXPECT_EQ(formula_at(session, "A3"), "B3");
    EXPECT_EQ(run(session, "range.fill", {{"range", "A1:A3"}, {"input", "=$B$1"}}), "null");
    EXPECT_EQ(formula_at(session, "A3"), "$B$1");
    EXPECT_EQ(run(session, "range.fill", {{"range", "A1:A3"}, {"input", 5}}), "null");
    EXPECT_EQ(formula_at(session, "A2"), "5");
    EXPECT_EQ(run(session, "range.fill", {{"range", "A1:A3"}}),
              "error: invalid parameters for `range.fill`: missing `input`");
    // Two columns of 1,000,001 rows make 2,000,002 cells, which is over the limit although the
    // range itself fits on a sheet.
    EXPECT_EQ(run(session, "range.fill", {{"range", "A1:B1000001"}, {"input", "1"}}),
              "error: invalid parameters for `range.fill`: range too large");

    Session far = session_at("D10");
    // From D10 to A1 the shift is nine rows up and three columns left, which would take B1 off the
    // sheet, so the reference turns into #REF!.
    EXPECT_EQ(run(far, "range.fill", {{"range", "A1:A3"}, {"input", "=B1"}}), "null");
    EXPECT_EQ(formula_at(far, "A1"), "#REF!");
}

TEST(RangeFill, ImpliedFormatGoesOnlyWhereNoCellIsStored) {
    Workbook book = Workbook::make();
    orlith_model::style::Style fixed = book.styles.get(0);
    fixed.num_fmt = orlith_model::style::NumFmt("0.00");
    const auto style = book.styles.intern(std::move(fixed));
    book.sheet_mut(0)->set_cell(1, 0, orlith_model::cell::Cell{Value::number(1), {}, style});
    Session session = session_at("A1", std::move(book));
    // "12%" implies the format 0%. A1 and A3 have no stored cell and take it, while A2 was stored
    // with 0.00 above and keeps that.
    EXPECT_EQ(run(session, "range.fill", {{"range", "A1:A3"}, {"input", "12%"}}), "null");
    const Workbook& wb = *session.active_doc()->wb;
    const auto code = [&](std::uint32_t row) { return std::string(wb.styles.get(wb.sheet(0)->style_id(row, 0)).num_fmt.code()); };
    EXPECT_EQ(code(0), "0%");
    EXPECT_EQ(code(1), "0.00");
    EXPECT_EQ(code(2), "0%");
}

TEST(BeginEdit, QueuesTheEditorRequest) {
    Session session = session_at("A1");
    EXPECT_EQ(run(session, "edit.beginEdit", json::object()), "null");
    ASSERT_EQ(session.requests.size(), 1u);
}

}  // namespace
