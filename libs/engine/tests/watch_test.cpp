/*
 * Checks the watch window, a list of cell addresses kept in the workbook and read back as rows of
 * address, formula and value. `two_sheets` builds the workbook, `exec` runs the command, `row`
 * writes the expected JSON and `edited` tells whether the document was touched. The list changes
 * the document without adding to the journal or the undo history, and it has to outlast undo and
 * redo of other edits.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/automate.h"
#include "structure_fixture.h"

namespace {

namespace automate = orlith_engine::cmd::automate;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;

// Compares the identity of the two handles and not their content: a step that puts in an equal
// workbook under a new handle still counts as an edit.
bool edited(const Session& session) {
    const auto& doc = *session.active_doc();
    return !doc.wb.ptr_eq(doc.saved);
}

// Sheet1 B5 =1/0 and A1 "top"; Data, the active sheet, B5 42 and A1 "data top".
Session two_sheets() {
    using orlith_core::value::Value;
    auto book = book_of({"Sheet1", "Data"});
    // Rows and columns count from 0, so (4, 1) is B5. The formula goes in with an empty value, so
    // the `#DIV/0!` expected later takes a calculation.
    book.sheet_mut(0)->set_cell(4, 1, orlith_model::cell::Cell{
        Value(), orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("=1/0")), 0});
    book.sheet_mut(0)->set_value(0, 0, Value::from("top"));
    book.sheet_mut(1)->set_value(4, 1, Value::number(42));
    book.sheet_mut(1)->set_value(0, 0, Value::from("data top"));
    book.active_sheet = 1;
    return session_with(std::move(book));
}

// A null `formula` becomes JSON null, which is how a cell without a formula is reported.
std::string row(const char* cell, const char* formula, const char* value) {
    return json({{"cell", cell}, {"formula", formula ? json(formula) : json()}, {"value", value}}).dump();
}

// Each step works on the list the step before left; the document counts as saved before each.
TEST(WatchWindow, AddsRemovesAndReadsEachAddress) {
    const std::string div0 = row("Sheet1!B5", "=1/0", "#DIV/0!");
    // `B5` added and removed in one call ends up absent, so the add takes effect before the
    // remove. Adding a listed address or removing an absent one leaves the rows alone but still
    // edits the document; parameters that are not strings do not. Removal goes by exact text:
    // removing `Sheet1!B5` spares `sheet1!b5`. An unknown sheet falls back to the active one,
    // giving 42, and text that is no single cell reads A1, giving `top` or `data top`.
    const struct {
        json params;
        std::string rows;
        bool edited;
    } steps[] = {
        {json::object(), "[]", false},
        {{{"add", "Sheet1!B5"}}, "[" + div0 + "]", true},
        {{{"add", "Sheet1!B5"}}, "[" + div0 + "]", true},
        {{{"add", "B5"}, {"remove", "B5"}}, "[" + div0 + "]", true},
        {{{"remove", "absent"}}, "[" + div0 + "]", true},
        {{{"add", 5}, {"remove", nullptr}}, "[" + div0 + "]", false},
        {{{"remove", "Sheet1!B5"}, {"add", "sheet1!b5"}}, "[" + row("sheet1!b5", "=1/0", "#DIV/0!") + "]", true},
        {{{"remove", "sheet1!b5"}, {"add", "Nowhere!B5"}}, "[" + row("Nowhere!B5", nullptr, "42") + "]", true},
        {{{"remove", "Nowhere!B5"}, {"add", "Sheet1!B5:C6"}}, "[" + row("Sheet1!B5:C6", nullptr, "top") + "]", true},
        {{{"remove", "Sheet1!B5:C6"}, {"add", "B5 "}}, "[" + row("B5 ", nullptr, "data top") + "]", true},
        {{{"remove", "B5 "}, {"add", "'Sheet1'!$C$9"}}, "[" + row("'Sheet1'!$C$9", nullptr, "") + "]", true},
        {{{"add", "Data!B5"}},
         "[" + row("'Sheet1'!$C$9", nullptr, "") + "," + row("Data!B5", nullptr, "42") + "]", true},
    };
    Session session = two_sheets();
    for (const auto& step : steps) {
        auto& doc = *session.active_doc();
        // Makes the current workbook the saved one, so that `edited` reports this step alone.
        doc.saved = doc.wb;
        EXPECT_EQ(exec(session, "formulas.watchWindow", step.params), step.rows) << step.params;
        EXPECT_EQ(edited(session), step.edited) << step.params;
    }
    EXPECT_TRUE(session.journal.empty());
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

TEST(WatchWindow, StoredNonArrayReadsEmptyAndOneAddReplacesIt) {
    auto book = book_of({"Sheet1"});
    automate::stash_set(book, "_vq_watch", {{"a", 1}});
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "formulas.watchWindow"), "[]");
    EXPECT_EQ(exec(session, "formulas.watchWindow", {{"add", "A1"}}), json::parse("[" + row("A1", nullptr, "") + "]").dump());
    // The list is stored as a string formula in a defined name, here the last one: the JSON text
    // `["A1"]` in quotes, with its inner quotes doubled.
    EXPECT_EQ(session.active_doc()->wb->names.back().formula, R"("[""A1""]")");
}

TEST(WatchWindow, SurvivesUndoAndRedo) {
    Session session = two_sheets();
    ASSERT_EQ(exec(session, "cell.set", {{"cell", "C1"}, {"value", 1}}).substr(0, 1), "{");
    ASSERT_EQ(exec(session, "formulas.watchWindow", {{"add", "A1"}}).substr(0, 1), "[");
    ASSERT_EQ(exec(session, "cell.set", {{"cell", "C2"}, {"value", 2}}).substr(0, 1), "{");
    ASSERT_EQ(exec(session, "formulas.watchWindow", {{"add", "C1"}}).substr(0, 1), "[");
    // Both undos go back to workbooks from before the second address, or both addresses, were
    // added. Two rows after each step show that the current list is carried over and not the one
    // of that time.
    for (const char* step : {"edit.undo", "edit.undo", "edit.redo", "edit.redo"}) {
        ASSERT_EQ(exec(session, step).substr(0, 1), "{") << step;
        const std::string rows = exec(session, "formulas.watchWindow");
        EXPECT_EQ(json::parse(rows).size(), 2u) << step << rows;
    }
}

}  // namespace
