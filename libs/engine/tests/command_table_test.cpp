#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "command_table_fixture.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/draw.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/file.h"
#include "orlith_engine/cmd/forecast.h"
#include "orlith_engine/cmd/analysis.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/pivot.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_engine/cmd/review.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/cmd/slicer.h"
#include "orlith_engine/cmd/solver.h"
#include "orlith_engine/cmd/spelling.h"
#include "orlith_engine/cmd/table.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/json_text.h"

namespace {

namespace cmd = orlith_engine::cmd;
using orlith_engine::HistoryEntry;
using orlith_engine::Session;
using orlith_engine::testing::test_table;

// The families in table order with the rows each has landed; the rows built in
// place have no function. With every family in, the counts add up to 342,
// from "file.new" to "pageLayout.pageSetup".
const struct {
    const char* family;
    std::vector<cmd::CommandSpec> (*specs)();
    std::size_t rows;
} FAMILIES[] = {
    {"file", cmd::file::specs, 11},
    {"edit", cmd::edit::specs, 35},
    {"format", cmd::format::specs, 48},
    {"sheet", cmd::sheet::specs, 18},
    {"insert", cmd::insert::specs, 39},
    {"data", cmd::data::specs, 19},
    {"formulas", cmd::formulas::specs, 18},
    {"review", cmd::review::specs, 11},
    {"view", cmd::view::specs, 23},
    {"inspect", cmd::inspect::specs, 6},
    {"insert: chart design and arrange", cmd::insert::chart_and_arrange_specs, 15},
    {"view: windows", cmd::view::window_specs, 12},
    {"data: tables and imports", cmd::data::table_import_specs, 6},
    {"automate", cmd::automate::specs, 5},
    {"format: checkboxes", cmd::format::checkbox_specs, 2},
    {"view: theme parts", cmd::view::theme_specs, 4},
    {"format: borders and styles", cmd::format::border_style_specs, 2},
    {"formulas: function library", cmd::formulas::function_library_specs, 11},
    {"draw", cmd::draw::specs, 5},
    {"spelling", cmd::spelling::specs, 4},
    {"solver (in place)", nullptr, 2},
    {"pivot", cmd::pivot::specs, 25},
    {"slicer", cmd::slicer::specs, 6},
    {"whatif", cmd::whatif::specs, 9},
    {"forecast and analysis (in place)", nullptr, 2},
    {"print", cmd::print::specs, 4},
};

TEST(CommandTable, JoinsTheFamiliesInOrderWithUniqueIdentifiers) {
    const auto table = cmd::command_specs();
    std::size_t at = 0;
    for (const auto& family : FAMILIES) {
        if (family.specs) {
            const std::vector<cmd::CommandSpec> rows = family.specs();
            EXPECT_EQ(rows.size(), family.rows) << family.family;
            for (const cmd::CommandSpec& row : rows) {
                ASSERT_LT(at, table.size()) << family.family;
                EXPECT_EQ(table[at++].id, row.id) << family.family;
            }
        } else {
            at += family.rows;
        }
    }
    EXPECT_EQ(at, table.size());

    std::set<std::string_view> ids;
    for (const cmd::CommandSpec& row : table) EXPECT_TRUE(ids.insert(row.id).second) << row.id;
}

TEST(CommandTable, FindsByExactIdentifierOnly) {
    const cmd::CommandSpec* undo = cmd::find_command(test_table(), "edit.undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut, "Cmd+Z");
    for (const char* id : {"Edit.undo", "edit.undo ", "edit.", ""})
        EXPECT_EQ(cmd::find_command(test_table(), id), nullptr) << id;
    EXPECT_EQ(cmd::find_command("Edit.undo"), nullptr);
}

TEST(CommandTable, SharedTestsGiveTheirReasons) {
    using Test = std::optional<std::string> (*)(const Session&);
    enum Setup { NoDoc, Doc, WithUndo, WithRedo, WithClipboard };
    const struct {
        Test test;
        Setup setup;
        const char* reason;  // null: available
    } cases[] = {
        {cmd::always, NoDoc, nullptr},
        {cmd::has_doc, NoDoc, "no workbook open"},
        {cmd::has_doc, Doc, nullptr},
        {cmd::can_undo, NoDoc, "no workbook open"},
        {cmd::can_undo, Doc, "nothing to undo"},
        {cmd::can_undo, WithUndo, nullptr},
        {cmd::can_redo, NoDoc, "no workbook open"},
        {cmd::can_redo, WithUndo, "nothing to redo"},
        {cmd::can_redo, WithRedo, nullptr},
        {cmd::has_clipboard, NoDoc, "no workbook open"},
        {cmd::has_clipboard, Doc, "the clipboard is empty"},
        {cmd::has_clipboard, WithClipboard, nullptr},
    };
    for (const auto& c : cases) {
        Session session;
        if (c.setup != NoDoc) session.new_workbook();
        if (c.setup == WithUndo) session.docs[0].undo.push_back(HistoryEntry{});
        if (c.setup == WithRedo) session.docs[0].redo.push_back(HistoryEntry{});
        if (c.setup == WithClipboard) session.clipboard.emplace();
        const std::optional<std::string> reason = c.test(session);
        if (c.reason)
            EXPECT_EQ(reason, c.reason);
        else
            EXPECT_EQ(reason, std::nullopt) << *reason;
    }
}

TEST(CommandTable, DescriptionListsKeysInAscendingOrder) {
    const cmd::CommandSpec& undo = *cmd::find_command(test_table(), "edit.undo");
    const cmd::CommandSpec& echo = *cmd::find_command(test_table(), "x");
    Session session;
    EXPECT_EQ(orlith_engine::json_text(undo.info(session).serialize()),
              R"({"disabled_reason":"no workbook open","enabled":false,"id":"edit.undo","label":"Undo",)"
              R"("menu":["Edit"],"params":"{} → null","shortcut":"Cmd+Z"})");
    session.new_workbook();
    EXPECT_EQ(orlith_engine::json_text(undo.info(session).serialize()),
              R"({"disabled_reason":"nothing to undo","enabled":false,"id":"edit.undo","label":"Undo",)"
              R"("menu":["Edit"],"params":"{} → null","shortcut":"Cmd+Z"})");
    EXPECT_EQ(orlith_engine::json_text(echo.info(session).serialize()),
              R"({"enabled":true,"id":"x","label":"Echo","menu":[],"params":"","shortcut":null})");
}

}  // namespace
