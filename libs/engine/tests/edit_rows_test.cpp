/*
 * Holds the expected edit command table and compares it, in order, with what cmd::edit::specs()
 * returns. The shared helper pairs the two tables, and the callback adds checks on shortcut,
 * availability, journaling and undo. Nothing is executed, so a mismatch means that a command's
 * description changed, not its effect. Adding, moving or rewording a command means editing
 * EXPECTED to match, along with the count asserted below it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/edit.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;
using cmd::can_redo;
using cmd::can_undo;
using cmd::has_clipboard;
using cmd::has_doc;

// Views point at string literals, which live for the whole program, so rows can be copied freely.
// Building a row from a temporary std::string would leave its views dangling.
struct Row {
    std::string_view id;
    std::string_view label;
    // The path runs from the outermost menu inward, as in Home, Editing, Clear. Commands without a
    // menu place, such as cell.set, have an empty list.
    std::vector<std::string_view> menu;
    // Absent means that the command has no shortcut, which is a different value from an empty
    // string and would not compare equal to one.
    std::optional<std::string_view> shortcut;
    // Compared by identity, so another function with the same behaviour still fails the test. Most
    // commands need just a document; undo and redo ask for their own history, and Paste Special
    // needs a clipboard. Plain Paste gets by with has_doc, as its text or html can arrive in the
    // parameters.
    cmd::EnabledFn enabled;
    // False for commands that move the selection, search, copy or step through history. Cut is
    // false as well, while Paste is true. Format Painter is true because a call with apply pastes
    // formats.
    bool undoable;  // every row is journaled
    // The parameter help is matched as exact text, so spacing, quotes and the escaped arrows,
    // dashes and ellipses all count.
    std::string_view params;
};

// Shared menu paths for the rows below. A change to one of them moves the expected place of
// several commands at once.
const std::vector<std::string_view> EDIT = {"Edit"};
const std::vector<std::string_view> FIND = {"Home", "Editing", "Find & Select"};
const std::vector<std::string_view> CLIP = {"Home", "Clipboard"};
const std::vector<std::string_view> CLEAR = {"Home", "Editing", "Clear"};
const std::vector<std::string_view> FILL = {"Home", "Editing", "Fill"};
// Short name for the empty shortcut, typed as nullopt_t so that it converts to the optional field
// in each row.
constexpr std::nullopt_t NONE = std::nullopt;

// The whole edit family in table order; the rows land with their handlers.
const Row EXPECTED[] = {
    {"cell.set", "Enter Cell", {}, NONE, has_doc, true,
     R"~({cell?: "B2", input: "text, number or =formula", sheet?, array?: bool})~"},
    {"range.setValues", "Set Values", {}, NONE, has_doc, true,
     R"~({range?: "A1", values: [[...]] (rows of numbers/strings/bools/null; strings starting with = are formulas)})~"},
    {"range.fill", "Fill Range With Input", {}, "Ctrl+Enter", has_doc, true,
     R"~({range?, input}: enters the same input in every selected cell (relative formulas adjust))~"},
    {"selection.set", "Select", {}, NONE, has_doc, false, R"~({range: "A1:B2,D4" | cell, active?: "A1", sheet?})~"},
    {"selection.move", "Move Selection", {}, NONE, has_doc, false,
     R"~({dr, dc, extend?: bool, jump?: bool (Ctrl+arrow), page?: bool})~"},
    {"selection.next", "Next Cell in Selection", {}, NONE, has_doc, false,
     R"~({forward?: true, byRow?: false} (Enter/Tab inside a selection))~"},
    {"edit.selectAll", "Select All", EDIT, "Cmd+A", has_doc, false,
     R"~({} (current region first, then the whole sheet))~"},
    {"selection.currentRegion", "Select Current Region", {}, "Ctrl+Shift+8", has_doc, false, "{}"},
    {"selection.row", "Select Entire Row", {}, "Shift+Space", has_doc, false, "{}"},
    {"selection.column", "Select Entire Column", {}, "Ctrl+Space", has_doc, false, "{}"},
    {"edit.goTo", "Go To\u2026", FIND, "Ctrl+G", has_doc, false,
     R"~({reference: "B5" | "Sheet2!A1:C3" | name})~"},
    {"edit.goToSpecial", "Go To Special\u2026", FIND, NONE, has_doc, false,
     "{kind: blanks|constants|formulas|comments|lastCell|currentRegion|visible|conditionalFormats|dataValidation|"
     "errors|numbers|text}"},
    {"edit.undo", "Undo", EDIT, "Cmd+Z", can_undo, false, "{steps?: 1}"},
    {"edit.redo", "Redo", EDIT, "Cmd+Y", can_redo, false, "{steps?: 1}"},
    {"edit.copy", "Copy", CLIP, "Cmd+C", has_doc, false,
     "{range?, html?: bool} \u2192 {range, text, html?} (html: a styled HTML table, only when requested and small "
     "enough)"},
    {"edit.cut", "Cut", CLIP, "Cmd+X", has_doc, false,
     "{range?, html?: bool} \u2192 {range, text, html?} (html: a styled HTML table, only when requested and small "
     "enough)"},
    {"edit.paste", "Paste", CLIP, "Cmd+V", has_doc, true,
     R"~({at?: "C3", text?: "tab-separated text from the system clipboard", html?: "the clipboard's HTML flavour; cells the source recorded as numbers (x:num, sdval) stay numbers"})~"},
    {"edit.pasteSpecial", "Paste Special\u2026", CLIP, "Ctrl+Cmd+V", has_clipboard, true,
     "{what: all|formulas|values|formats|comments|validation|allExceptBorders|columnWidths|formulasAndNumberFormats|"
     "valuesAndNumberFormats, operation?: none|add|subtract|multiply|divide, skipBlanks?, transpose?, link?}"},
    {"edit.clearClipboard", "Cancel Copy", {}, "Escape", has_doc, false, "{}"},
    {"edit.clearAll", "Clear All", CLEAR, NONE, has_doc, true, "{range?}"},
    {"edit.clearFormats", "Clear Formats", CLEAR, NONE, has_doc, true, "{range?}"},
    {"edit.clearContents", "Clear Contents", CLEAR, "Delete", has_doc, true, "{range?}"},
    {"edit.clearComments", "Clear Comments and Notes", CLEAR, NONE, has_doc, true, "{range?}"},
    {"edit.clearHyperlinks", "Clear Hyperlinks", CLEAR, NONE, has_doc, true, "{range?}"},
    {"edit.fillDown", "Fill Down", FILL, "Cmd+D", has_doc, true, "{range?}"},
    {"edit.fillRight", "Fill Right", FILL, "Cmd+R", has_doc, true, "{range?}"},
    {"edit.fillUp", "Fill Up", FILL, NONE, has_doc, true, "{range?}"},
    {"edit.fillLeft", "Fill Left", FILL, NONE, has_doc, true, "{range?}"},
    {"edit.autoFill", "AutoFill", {}, NONE, has_doc, true,
     R"~({source: "A1:A2", target: "A1:A10", mode?: series|alternate|copy|formats|values}: the fill-handle drag (alternate = Ctrl+drag: a lone number counts up, any other series copies))~"},
    {"edit.fillSeries", "Series\u2026", FILL, NONE, has_doc, true,
     "{range?, direction?: columns|rows, type?: linear|growth|date|autofill, step?: 1, stop?, dateUnit?: "
     "day|weekday|month|year}"},
    {"edit.flashFill", "Flash Fill", FILL, "Ctrl+E", has_doc, true, "{range?}"},
    {"edit.find", "Find\u2026", FIND, "Cmd+F", has_doc, false,
     "{what, matchCase?, wholeCell?, lookIn?: formulas|values, byColumns?, all?: bool, within?: sheet|workbook}"},
    {"edit.replace", "Replace\u2026", FIND, "Ctrl+H", has_doc, true,
     "{what, with, matchCase?, wholeCell?, all?: true, within?: sheet|workbook}"},
    {"edit.formatPainter", "Format Painter", CLIP, NONE, has_doc, true,
     "{sticky?: bool} \u2014 first call picks up the selection's formats; with {apply: \"C3:D4\"} pastes them"},
    {"edit.beginEdit", "Edit Cell", {}, "F2", has_doc, false, "{}"},
};
// Fails the build when a row is added to or dropped from EXPECTED without updating the count. It
// guards the expected table alone and says nothing about how many rows specs() returns.
static_assert(std::size(EXPECTED) == 35);

// Unlike the static count, this looks at the real table. The callback runs on a pair of rows and
// tags each failure with the command's id, since the line number would be the same for the whole
// family.
TEST(EditRows, EveryLandedRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::edit::specs();
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
            EXPECT_EQ(row.enabled, want.enabled) << row.id;
            EXPECT_TRUE(row.journaled) << row.id;
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
    // Sets a floor rather than an exact size: the test fails if specs() returns five rows or
    // fewer.
    EXPECT_GE(rows.size(), 6u);
}

}  // namespace
