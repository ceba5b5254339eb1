/*
 * Runs view and page layout commands through a `Session` and checks both the JSON reply and the
 * state left behind in the sheet, the document or the preferences. `open_session` gives a session
 * with a new workbook, `run` turns a reply or an error into one text, and `active_sheet` reads the
 * sheet afterwards. Several tests send a series of commands to one session, so the order of their
 * lines is part of what they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/sheet.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;

Session open_session() {
    Session session;
    session.new_workbook();
    return session;
}

// The reference points into the workbook the document holds at the time of the call. A command may
// put another workbook in its place, so fetch the sheet again after a command instead of keeping
// it across one.
const Sheet& active_sheet(const Session& session) {
    const auto& book = *session.active_doc()->wb;
    return *book.sheet(static_cast<std::size_t>(book.active_sheet));
}

// Errors get the prefix `error: `, so a refused command cannot be mistaken for a reply and one
// text comparison covers both outcomes.
std::string run(Session& session, std::string_view id, json params = json::object()) {
    auto result = session.run(id, std::move(params));
    return result ? orlith_engine::json_text(*result) : "error: " + result.error();
}

TEST(FreezePanes, FreezesAboveAndLeftOfTheCellAndTogglesWithoutOne) {
    Session session = open_session();
    // The reply counts rows first, then columns: C4 has three rows above it and two columns to its
    // left.
    EXPECT_EQ(run(session, "view.freezePanes", {{"cell", "C4"}}), R"({"freeze":[3,2]})");
    // Naming a cell does not toggle: the same call again keeps the split. Only the call without a
    // cell, next, removes it.
    EXPECT_EQ(run(session, "view.freezePanes", {{"cell", "C4"}}), R"({"freeze":[3,2]})");
    EXPECT_EQ(run(session, "view.freezePanes"), R"({"freeze":null})");
    EXPECT_FALSE(active_sheet(session).freeze);

    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("B2"));
    EXPECT_EQ(run(session, "view.freezePanes"), R"({"freeze":[1,1]})");
    // A null cell on a frozen sheet still freezes, at the active cell.
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("D3"));
    // D3 has two rows above and three columns to its left. The key being present is what counts,
    // as leaving it out would have unfrozen the sheet.
    EXPECT_EQ(run(session, "view.freezePanes", {{"cell", nullptr}}), R"({"freeze":[2,3]})");
    // Nothing lies above or left of A1, so freezing there clears the split.
    EXPECT_EQ(run(session, "view.freezePanes", {{"cell", "A1"}}), R"({"freeze":null})");
}

TEST(FreezePanes, OnA1OfAnUnfrozenSheetNothingFreezes) {
    Session session = open_session();
    EXPECT_EQ(run(session, "view.freezePanes"), R"({"freeze":null})");
}

TEST(FreezePanes, RefusesACellOfAnotherSheet) {
    Session session = open_session();
    EXPECT_EQ(run(session, "view.freezePanes", {{"cell", "Sheet2!C4"}}),
              "error: invalid parameters for `cell`: `Sheet2!C4` for `cell` names a sheet other than the one this "
              "command works on");
    EXPECT_FALSE(active_sheet(session).freeze);
}

TEST(FreezePanes, TheFixedVariantsReplaceTheSplit) {
    Session session = open_session();
    ASSERT_EQ(run(session, "view.freezePanes", {{"cell", "C4"}}), R"({"freeze":[3,2]})");
    EXPECT_EQ(run(session, "view.freezeTopRow"), R"({"freeze":[1,0]})");
    EXPECT_EQ(run(session, "view.freezeFirstColumn"), R"({"freeze":[0,1]})");
    EXPECT_EQ(run(session, "view.unfreezePanes"), R"({"freeze":null})");
    ASSERT_EQ(run(session, "edit.undo"), R"({"undone":"Unfreeze Panes"})");
    // Undo brings back the split of the step before, no rows and one column, and not the `[3,2]`
    // the test began with.
    EXPECT_EQ(active_sheet(session).freeze, (std::pair{0u, 1u}));
}

TEST(SheetOptions, ABooleanSetsAndAnythingElseInverts) {
    struct Case {
        const char* id;
        json params;
        const char* reply;
    };
    // The cases share one session, so each starts from what the earlier ones left. Gridlines begin
    // shown: `"yes"` is no boolean and turns them off, then `true` sets them on. The number 1 is
    // no boolean either; it turns printed gridlines on only because they were off.
    const Case cases[] = {
        {"view.gridlines", {{"on", "yes"}}, R"({"on":false})"},
        {"view.gridlines", {{"on", true}}, R"({"on":true})"},
        {"view.headings", json::object(), R"({"on":false})"},
        {"view.showZeros", {{"on", false}}, R"({"on":false})"},
        {"view.rightToLeft", {{"on", nullptr}}, R"({"on":true})"},
        {"pageLayout.printGridlines", {{"on", 1}}, R"({"on":true})"},
        {"pageLayout.printHeadings", {{"on", true}}, R"({"on":true})"},
    };
    Session session = open_session();
    for (const Case& c : cases) EXPECT_EQ(run(session, c.id, c.params), c.reply) << c.id << " " << c.params;
    const Sheet& sheet = active_sheet(session);
    EXPECT_TRUE(sheet.show_gridlines);  // printing gridlines leaves the screen's alone
    EXPECT_FALSE(sheet.show_headings);
    EXPECT_FALSE(sheet.show_zeros);
    EXPECT_TRUE(sheet.right_to_left);
    EXPECT_TRUE(sheet.print.gridlines);
    EXPECT_TRUE(sheet.print.headings);
}

TEST(ZoomToSelection, FitsTheLastRangeIntoTheView) {
    struct Case {
        const char* selection;
        json params;
        const char* reply;
    };
    // A lone cell stops at the upper bound of 400 and a view of width 0 at the lower bound of 10.
    // With cells of 64 by 20 at 100 percent, A1:D10 measures 256 by 200, so a view of 512 by 400
    // gives 200. A height of `"big"` is no number and gives the same 35 as no height at all.
    const Case cases[] = {
        {"A1", json::object(), R"({"zoom":400})"},
        {"A1:Z100", json::object(), R"({"zoom":35})"},
        {"A1:Z100", {{"viewWidth", 0}}, R"({"zoom":10})"},
        {"A1:Z100", {{"viewWidth", 3328}, {"viewHeight", "big"}}, R"({"zoom":35})"},
        {"A1:D10", {{"viewWidth", 512}, {"viewHeight", 400}}, R"({"zoom":200})"},
    };
    for (const Case& c : cases) {
        Session session = open_session();
        auto& sel = session.active_doc()->sel;
        sel = orlith_engine::selection::Selection::at(cell("A1"));
        // H8 comes first and must not count: a single cell alone would give 400, as the first case
        // shows.
        sel.ranges = {range("H8"), range(c.selection)};
        EXPECT_EQ(run(session, "view.zoomToSelection", c.params), c.reply) << c.selection << " " << c.params;
    }
}

TEST(FormulaBar, FlipsThePreferenceWithoutADocument) {
    // No workbook is opened on purpose, as the command works on `session.prefs`. The bar starts
    // on, so the first call turns it off.
    Session session;
    EXPECT_EQ(run(session, "view.formulaBar"), R"({"on":false})");
    EXPECT_EQ(run(session, "view.formulaBar", {{"on", "yes"}}), R"({"on":true})");
    EXPECT_EQ(run(session, "view.formulaBar", {{"on", true}}), R"({"on":true})");
    EXPECT_TRUE(session.prefs.formula_bar);
}

}  // namespace
