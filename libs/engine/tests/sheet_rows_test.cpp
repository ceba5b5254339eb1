/*
 * Compares the command table returned by `cmd::sheet::specs()` with a hand-written list of
 * expected rows. The shared helper `expect_rows_in_order` walks both lists, and a callback given
 * here compares the fields particular to this table. Since order matters, a command added to or
 * moved within the table needs the same change in the list.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/sheet.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;
using cmd::has_clipboard;
using cmd::has_doc;

// One expected table entry. `menu` is the path of menu captions and stays empty for a command
// without a place there, such as `sheet.next`. `params` is the text that describes the parameters,
// not parameters to run with.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    std::optional<std::string_view> shortcut;
    // Compared as a value, so a row has to use the very predicate named here, `has_doc` or
    // `has_clipboard`, and not another one that happens to give the same result.
    cmd::EnabledFn enabled;
    bool undoable;  // every row is journaled
    std::string_view params;
};

// These paths must stand above EXPECTED. Objects at namespace scope in one source file are
// initialized in the order they are written, and EXPECTED copies the vectors while it is being
// built.
const std::vector<std::string_view> INSERT = {"Home", "Cells", "Insert"};
const std::vector<std::string_view> DELETE = {"Home", "Cells", "Delete"};
const std::vector<std::string_view> FORMAT = {"Home", "Cells", "Format"};
const std::vector<std::string_view> HIDE = {"Home", "Cells", "Format", "Hide & Unhide"};
constexpr std::nullopt_t NONE = std::nullopt;

// The whole sheet structure family in table order; the rows land with their handlers.
const Row EXPECTED[] = {
    {"home.insertRows", "Insert Sheet Rows", INSERT, "Ctrl+Shift+=", has_doc, true, R"~({rows?: "3:5", count?})~"},
    {"home.insertColumns", "Insert Sheet Columns", INSERT, NONE, has_doc, true, R"~({cols?: "B:C"})~"},
    {"home.deleteRows", "Delete Sheet Rows", DELETE, "Cmd+-", has_doc, true, "{rows?}"},
    {"home.deleteColumns", "Delete Sheet Columns", DELETE, NONE, has_doc, true, "{cols?}"},
    {"sheet.moveColumns", "Move Columns", {}, NONE, has_doc, true, R"~({cols?: "B:C", before: zero-based column index})~"},
    {"home.insertCells", "Insert Cells\u2026", INSERT, NONE, has_doc, true, "{range?, shift: right|down|row|column}"},
    {"home.insertCopiedCells", "Insert Copied Cells", INSERT, NONE, has_clipboard, true,
     R"~({at?: "B3", shift?: down|right}: inserts the copied cells at `at` (the active cell) and pastes them there. )~"
     "Whole copied rows or columns insert whole rows or columns; other blocks shift the cells at `at` down "
     "(default) or right. A cut of whole rows or columns moves them (Insert Cut Cells)"},
    {"home.deleteCells", "Delete Cells\u2026", DELETE, NONE, has_doc, true, "{range?, shift: left|up|row|column}"},
    {"home.insertSheet", "Insert Sheet", INSERT, "Shift+F11", has_doc, true, "{name?, before?: index}"},
    {"home.deleteSheet", "Delete Sheet", DELETE, NONE, has_doc, true, "{sheet?}"},
    {"sheet.rename", "Rename Sheet", FORMAT, NONE, has_doc, true, "{sheet?, name}"},
    {"sheet.move", "Move or Copy Sheet\u2026", FORMAT, NONE, has_doc, true, "{sheet?, to: index, copy?: bool}"},
    {"sheet.tabColor", "Tab Color", FORMAT, NONE, has_doc, true, R"~({sheet?, color: "#FF0000"|"none"})~"},
    {"sheet.hide", "Hide Sheet", HIDE, NONE, has_doc, true, "{sheet?}"},
    {"sheet.unhide", "Unhide Sheet\u2026", HIDE, NONE, has_doc, true, "{sheet}"},
    {"sheet.activate", "Activate Sheet", {}, NONE, has_doc, false, "{sheet: index | name}"},
    {"sheet.next", "Next Sheet", {}, "Ctrl+PageDown", has_doc, false, "{}"},
    {"sheet.previous", "Previous Sheet", {}, "Ctrl+PageUp", has_doc, false, "{}"},
};
// Catches a row dropped or added by accident at compile time. Adding a command means raising this
// number as well.
static_assert(std::size(EXPECTED) == 18);

TEST(SheetRows, EveryLandedRowMatchesItsEntryInOrder) {
    // Index 6 is `home.insertCopiedCells`, whose text is joined from several adjacent literals.
    // Checking the total length catches a space lost or doubled at one of the joins. Inserting a
    // row above it shifts the index.
    EXPECT_EQ(std::string_view(EXPECTED[6].params).size(), 288u);
    const std::vector<cmd::CommandSpec> rows = cmd::sheet::specs();
    // The callback leaves out id, label, menu and params. The journaled flag has no column in Row
    // because it must be true for each entry, even for the three that cannot be undone.
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
            EXPECT_EQ(row.enabled, want.enabled) << row.id;
            EXPECT_TRUE(row.journaled) << row.id;
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
    // Sets a floor on the number of rows, so that an empty or nearly empty table cannot pass with
    // little or nothing compared.
    EXPECT_GE(rows.size(), 6u);
}

}  // namespace
