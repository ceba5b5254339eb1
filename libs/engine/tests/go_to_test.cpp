/*
 * Drives `edit.goTo` and `edit.goToSpecial` on small workbooks and compares the JSON or error text
 * they answer with, plus the selection and active sheet they leave behind. `session_with` builds
 * the book through a callback and sets the starting selection, which matters because goToSpecial
 * takes its search area from it. Most cases sit in tables and get a fresh session each, since a
 * successful command moves the selection that the next one would start from.
 */
#include <functional>
#include <string>
#include <string_view>
#include <utility>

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
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::run;
using orlith_engine::selection::Selection;
using orlith_engine::testing::cell;
using orlith_engine::testing::range;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// Sheet1 filled by `build`, an empty Sheet2, and `selected` selected with its first cell active.
Session session_with(std::function<void(Workbook&, Sheet&)> build = {}, std::string_view selected = "A1") {
    Workbook book = Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(Sheet::make("Sheet2")));
    if (build) build(book, *book.sheet_mut(0));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    Selection& sel = session.active_doc()->sel;
    // `Selection::at` sets the active cell to the range's first cell; the ranges are replaced
    // afterwards, because assigning the whole selection later would lose them.
    sel = Selection::at(range(selected).start);
    sel.ranges = {range(selected)};
    return session;
}

void put(Sheet& sheet, std::string_view a1, Value value) {
    const auto at = cell(a1);
    sheet.set_value(at.row, at.col, std::move(value));
}

// Puts the table on Sheet2 while Sheet1 is active, so a jump to it also has to switch sheets.
// Columns are left empty; the cases depend on the range and the two row flags.
void add_table(Workbook& book, std::string name, std::string_view where, bool header, bool totals) {
    orlith_model::features::Table t;
    t.name = std::move(name);
    t.range = range(where);
    t.header_row = header;
    t.totals_row = totals;
    book.sheet_mut(1)->tables.push_back(std::move(t));
}

// Names and tables are found whatever their case: `block` finds Block and `SALES` finds Sales.
TEST(GoTo, SelectsARangeANameOrATablesBody) {
    const auto names_and_tables = [](Workbook& book, Sheet&) {
        for (const auto& [name, formula] : {std::pair{"Block", "Sheet1!$A$1:$B$3"}, std::pair{"Seven", "7"}}) {
            orlith_model::workbook::DefinedName defined;
            defined.name = name;
            defined.formula = formula;
            book.names.push_back(std::move(defined));
        }
        // With a header and a totals row, B2:D10 loses its first and last row, so the body is
        // B3:D9.
        add_table(book, "Sales", "B2:D10", true, true);
        // This table and the next have one row, taken up by the header or the totals. No body is
        // left, so the whole range is selected instead.
        add_table(book, "Heads", "F2:G2", true, false);
        add_table(book, "Totals", "F5:G5", false, true);
    };
    // `sheet` is the index of the sheet active afterwards. The two refused references, a list of
    // areas and a name that stands for the constant 7, must leave Sheet1 active.
    const struct {
        const char* reference;
        const char* expected;
        std::size_t sheet;
    } cases[] = {
        {"B5", R"({"active":"B5","selection":"B5"})", 0},
        {"$B$5", R"({"active":"B5","selection":"B5"})", 0},
        {"Sheet2!A1:C3", R"({"active":"A1","selection":"A1:C3"})", 1},
        {"block", R"({"active":"A1","selection":"A1:B3"})", 0},
        {"SALES", R"({"active":"B3","selection":"B3:D9"})", 1},
        {"Heads", R"({"active":"F2","selection":"F2:G2"})", 1},
        {"Totals", R"({"active":"F5","selection":"F5:G5"})", 1},
        {"A1:B2,C3", "error: Reference isn't valid.", 0},
        {"Seven", "error: invalid parameters for `range`: not a range: `7`", 0},
    };
    for (const auto& c : cases) {
        Session session = session_with(names_and_tables);
        EXPECT_EQ(run(session, "edit.goTo", {{"reference", c.reference}}), c.expected) << c.reference;
        EXPECT_EQ(session.active_doc()->wb->active_sheet, c.sheet) << c.reference;
    }
    Session session = session_with();
    // `range` is accepted as another key for the target, while a `reference` that is not a string
    // counts as missing.
    EXPECT_EQ(run(session, "edit.goTo", {{"range", "C2"}}), R"({"active":"C2","selection":"C2"})");
    EXPECT_EQ(run(session, "edit.goTo", {{"reference", 5}}),
              "error: invalid parameters for `edit.goTo`: missing `reference`");
}

TEST(GoToSpecial, SelectsColumnRunsOfTheKindFromTheUsedRangeOrTheCoveredRectangle) {
    const auto constants = [](Workbook&, Sheet& s) {
        // The used range is A1:B3, so B1 and B3 are its blanks. A1 to A3 join into one run, and B2
        // is a run of its own.
        for (const char* a1 : {"A1", "A2", "A3", "B2"}) put(s, a1, Value::number(1));
    };
    const auto mixed = [](Workbook&, Sheet& s) {
        put(s, "A1", Value::number(1));
        // An empty string is still a value: B1 is found as a constant and as text, but not as a
        // blank.
        put(s, "B1", Value::from(""));
        put(s, "C1", Value::error(orlith_core::value::CellError::Div0));
        orlith_engine::testing::empty_formula(s, "A2");  // =X1, so 0 once recalculated
        // Row 1, column 1, counted from zero, is B2. Its stored value 2 puts it among the numbers
        // as well as the formulas.
        s.set_cell(1, 1, {.value = Value::number(2), .formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("=1+1")), .style = 0});
        put(s, "C3", Value::from("x"));
        // C2 holds a note but no value, so it is found both by `notes` and by `blanks`.
        s.comments.make_mut()[cell("C2")] = {};
        // Hides column B. `visible` therefore gives 6 of the 9 cells, while the other kinds still
        // find cells in B.
        s.cols.make_mut()[1].hidden = true;
        // Runs join cells down a column, not across, so this one range comes back as A3 and B3.
        s.validations.emplace_back().ranges = {range("A3:B3")};
        s.cond_formats.emplace_back().ranges = {range("C1"), range("C3")};
    };
    // One selected cell means the used range is searched; A1:A2 limits the search to those two
    // cells, which hold no blank. Without a kind, blanks are looked for, and kinds are case
    // sensitive. The size check comes before the kind check: A:D, with 4 × 1048576 cells, is
    // refused as too large although its kind is nonsense, while the single column A:A is accepted.
    const struct {
        std::function<void(Workbook&, Sheet&)> build;
        const char* selected;
        json params;
        const char* expected;
    } cases[] = {
        {{}, "D4", json::object(), R"({"count":1,"selection":"D4"})"},
        {constants, "A1", {{"kind", "constants"}}, R"({"count":4,"selection":"A1:A3,B2"})"},
        {constants, "A1", json::object(), R"({"count":2,"selection":"B1,B3"})"},
        {constants, "A1:A2", {{"kind", "blanks"}}, "error: No cells were found."},
        {mixed, "A1", {{"kind", "constants"}}, R"({"count":4,"selection":"A1,B1,C1,C3"})"},
        {mixed, "A1", {{"kind", "formulas"}}, R"({"count":2,"selection":"A2,B2"})"},
        {mixed, "A1", {{"kind", "blanks"}}, R"({"count":3,"selection":"A3,B3,C2"})"},
        {mixed, "A1", {{"kind", "numbers"}}, R"({"count":3,"selection":"A1:A2,B2"})"},
        {mixed, "A1", {{"kind", "text"}}, R"({"count":2,"selection":"B1,C3"})"},
        {mixed, "A1", {{"kind", "errors"}}, R"({"count":1,"selection":"C1"})"},
        {mixed, "A1", {{"kind", "notes"}}, R"({"count":1,"selection":"C2"})"},
        {mixed, "A1", {{"kind", "visible"}}, R"({"count":6,"selection":"A1:A3,C1:C3"})"},
        {mixed, "A1", {{"kind", "dataValidation"}}, R"({"count":2,"selection":"A3,B3"})"},
        {mixed, "A1", {{"kind", "conditionalFormats"}}, R"({"count":2,"selection":"C1,C3"})"},
        {mixed, "A1", {{"kind", "Blanks"}}, "error: invalid parameters for `edit.goToSpecial`: unknown kind `Blanks`"},
        {{}, "A:D", {{"kind", "nonsense"}}, "error: invalid parameters for `edit.goToSpecial`: range too large"},
        {{}, "A:A", json::object(), R"({"count":1048576,"selection":"A:A"})"},
        {[](Workbook&, Sheet& s) { orlith_engine::testing::fill(s, "A1:D10"); }, "B2", {{"kind", "lastCell"}},
         R"({"active":"D10","selection":"D10"})"},
        {{}, "B2", {{"kind", "lastCell"}}, R"({"active":"A1","selection":"A1"})"},
        {constants, "C9", {{"kind", "currentRegion"}}, R"({"selection":"C9"})"},
    };
    for (const auto& c : cases) {
        Session session = session_with(c.build, c.selected);
        EXPECT_EQ(run(session, "edit.goToSpecial", c.params), c.expected) << c.params.dump() << " " << c.selected;
    }
}

// The answer lists runs column by column, but the active cell is chosen by row: B1 in the first
// row wins over A2 in the second, even though A2 is listed first.
TEST(GoToSpecial, TheActiveCellIsTheFirstFoundRowByRow) {
    Session session = session_with([](Workbook&, Sheet& s) {
        for (const char* a1 : {"B1", "B2", "A2"}) put(s, a1, Value::number(1));
    });
    // A reference into the document, so it shows what each command leaves behind; adding to
    // `session.docs` while it is in use could make it dangle.
    Selection& sel = session.active_doc()->sel;
    sel.ranges = {range("B1:B2"), range("A2")};
    EXPECT_EQ(run(session, "edit.goToSpecial", {{"kind", "constants"}}), R"({"count":3,"selection":"A2,B1:B2"})");
    EXPECT_EQ(sel.active, cell("B1"));
    EXPECT_EQ(sel.anchor, cell("B1"));

    // A1 lies in the rectangle covering the selected ranges though no range holds it.
    sel.ranges = {range("B1:B2"), range("A2")};
    // Writes to the workbook directly, with no command in between, so only the cell's value
    // changes and the selection set above stays.
    session.docs[0].wb.make_mut().sheet_mut(0)->set_value(0, 0, Value::number(1));
    EXPECT_EQ(run(session, "edit.goToSpecial", {{"kind", "constants"}}), R"({"count":4,"selection":"A1:A2,B1:B2"})");
    EXPECT_EQ(sel.active, cell("A1"));

    // A search that finds nothing must leave ranges, anchor and active cell as they were, hence
    // the copy of the whole selection.
    const Selection before = sel;
    EXPECT_EQ(run(session, "edit.goToSpecial", {{"kind", "errors"}}), "error: No cells were found.");
    EXPECT_EQ(sel, before);
}

TEST(GoToSpecial, KeepsTwoThousandRangesButCountsEveryCell) {
    Session session = session_with([](Workbook&, Sheet& s) {
        // Filling rows 0, 2, 4 up to 5998 gives 3000 cells with a gap after each, so no two join
        // into a run.
        for (std::uint32_t r = 0; r < 6000; r += 2) s.set_value(r, 0, Value::number(1));
    });
    const auto result = cmd::execute_with(cmd::edit::specs(), session, "edit.goToSpecial", {{"kind", "constants"}});
    ASSERT_TRUE(result);
    // The count covers all 3000 cells although only 2000 ranges are kept.
    EXPECT_EQ((*result)["count"], 3000);
    EXPECT_EQ(session.active_doc()->sel.ranges.size(), 2000u);
    // The last range kept is number 2000, at zero-based row 2 × 1999 = 3998, which is A3999.
    EXPECT_EQ(session.active_doc()->sel.ranges.back(), range("A3999"));
}

}  // namespace
