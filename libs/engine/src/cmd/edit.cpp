/*
 * Builds the table of editing commands, from cell entry and selection through undo, clipboard and
 * clearing to filling and searching. No handler is defined here: each row binds a command id to a
 * function declared elsewhere, along with the predicate that enables it, a text describing its
 * parameters and its flags. Every row is journaled, while only some are undoable. Most rows need
 * just an open document, but undo, redo and Paste Special have predicates of their own.
 */
#include "orlith_engine/cmd/edit.h"

#include <string_view>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/edit/fill.h"
#include "orlith_engine/cmd/edit/find.h"
#include "orlith_engine/cmd/edit/flash_fill.h"
#include "orlith_engine/cmd/edit/format_painter.h"
#include "orlith_engine/cmd/edit/go_to.h"
#include "orlith_engine/cmd/edit/select.h"

namespace orlith_engine::cmd::edit {
namespace {

// Shared by edit.copy and edit.cut, which therefore advertise the same arguments and the same
// reply; a change that concerns one of them needs a text of its own. The adjacent literals join
// into one string with no separator, so the space before the closing quote is what keeps "small"
// and "enough" apart. The view refers to a literal, which lives as long as the program, so a row
// may hold on to it.
constexpr std::string_view COPY_PARAMS =
    "{range?, html?: bool} \u2192 {range, text, html?} (html: a styled HTML table, only when requested and small "
    "enough)";
// One path for the five clear commands, so that they stay together in the same submenu; editing it
// moves them all. Other rows spell out their path in place, and rows that leave the menu out, such
// as cell.set, give no menu path at all.
constexpr MenuPath CLEAR_MENU{"Home", "Editing", "Clear"};

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    // Designated initialisers must follow the order in which CommandSpec declares its members, so
    // a new row has to keep id, label, menu, shortcut, params, enabled, run, journaled, undoable
    // and reads in that sequence; members left out take their defaults. Nothing here ties the
    // params text to the handler, so a change to a handler's arguments has to be repeated in its
    // row by hand. Rows such as edit.copy and edit.flashFill state Reads::Values, while edit.find
    // uses Reads::ValuesLookedIn, as its lookIn parameter chooses between formulas and values.
    return {
        {.id = "cell.set", .label = "Enter Cell",
         .params = "{cell?: \"B2\", input: \"text, number or =formula\", sheet?, array?: bool}", .enabled = has_doc,
         .run = cell_set, .journaled = true, .undoable = true},
        {.id = "range.setValues", .label = "Set Values",
         .params = "{range?: \"A1\", values: [[...]] (rows of numbers/strings/bools/null; strings starting with = are "
                   "formulas)}",
         .enabled = has_doc, .run = range_set_values, .journaled = true, .undoable = true},
        {.id = "range.fill", .label = "Fill Range With Input", .shortcut = "Ctrl+Enter",
         .params = "{range?, input}: enters the same input in every selected cell (relative formulas adjust)",
         .enabled = has_doc, .run = range_fill, .journaled = true, .undoable = true},
        {.id = "selection.set", .label = "Select", .params = "{range: \"A1:B2,D4\" | cell, active?: \"A1\", sheet?}",
         .enabled = has_doc, .run = selection_set, .journaled = true},
        {.id = "selection.move", .label = "Move Selection",
         .params = "{dr, dc, extend?: bool, jump?: bool (Ctrl+arrow), page?: bool}", .enabled = has_doc,
         .run = selection_move, .journaled = true},
        {.id = "selection.next", .label = "Next Cell in Selection",
         .params = "{forward?: true, byRow?: false} (Enter/Tab inside a selection)", .enabled = has_doc,
         .run = selection_next, .journaled = true},
        {.id = "edit.selectAll", .label = "Select All", .menu = {"Edit"}, .shortcut = "Cmd+A",
         .params = "{} (current region first, then the whole sheet)", .enabled = has_doc, .run = select_all,
         .journaled = true},
        {.id = "selection.currentRegion", .label = "Select Current Region", .shortcut = "Ctrl+Shift+8",
         .params = "{}", .enabled = has_doc, .run = select_region, .journaled = true},
        {.id = "selection.row", .label = "Select Entire Row", .shortcut = "Shift+Space", .params = "{}",
         .enabled = has_doc, .run = select_row, .journaled = true},
        {.id = "selection.column", .label = "Select Entire Column", .shortcut = "Ctrl+Space", .params = "{}",
         .enabled = has_doc, .run = select_col, .journaled = true},
        {.id = "edit.goTo", .label = "Go To\u2026", .menu = {"Home", "Editing", "Find & Select"},
         .shortcut = "Ctrl+G", .params = "{reference: \"B5\" | \"Sheet2!A1:C3\" | name}", .enabled = has_doc,
         .run = go_to, .journaled = true},
        {.id = "edit.goToSpecial", .label = "Go To Special\u2026", .menu = {"Home", "Editing", "Find & Select"},
         .params = "{kind: blanks|constants|formulas|comments|lastCell|currentRegion|visible|conditionalFormats|"
                   "dataValidation|errors|numbers|text}",
         .enabled = has_doc, .run = go_to_special, .journaled = true, .reads = Reads::Values},
        {.id = "edit.undo", .label = "Undo", .menu = {"Edit"}, .shortcut = "Cmd+Z", .params = "{steps?: 1}",
         .enabled = can_undo, .run = undo, .journaled = true},
        {.id = "edit.redo", .label = "Redo", .menu = {"Edit"}, .shortcut = "Cmd+Y", .params = "{steps?: 1}",
         .enabled = can_redo, .run = redo, .journaled = true},
        {.id = "edit.copy", .label = "Copy", .menu = {"Home", "Clipboard"}, .shortcut = "Cmd+C", .params = COPY_PARAMS,
         .enabled = has_doc, .run = copy, .journaled = true, .reads = Reads::Values},
        {.id = "edit.cut", .label = "Cut", .menu = {"Home", "Clipboard"}, .shortcut = "Cmd+X", .params = COPY_PARAMS,
         .enabled = has_doc, .run = cut, .journaled = true, .reads = Reads::Values},
        {.id = "edit.paste", .label = "Paste", .menu = {"Home", "Clipboard"}, .shortcut = "Cmd+V",
         .params = "{at?: \"C3\", text?: \"tab-separated text from the system clipboard\", html?: \"the clipboard's "
                   "HTML flavour; cells the source recorded as numbers (x:num, sdval) stay numbers\"}",
         .enabled = has_doc, .run = paste, .journaled = true, .undoable = true},
        {.id = "edit.pasteSpecial", .label = "Paste Special\u2026", .menu = {"Home", "Clipboard"},
         .shortcut = "Ctrl+Cmd+V",
         .params = "{what: all|formulas|values|formats|comments|validation|allExceptBorders|columnWidths|"
                   "formulasAndNumberFormats|valuesAndNumberFormats, operation?: none|add|subtract|multiply|divide, "
                   "skipBlanks?, transpose?, link?}",
         .enabled = has_clipboard, .run = paste_special, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "edit.clearClipboard", .label = "Cancel Copy", .shortcut = "Escape", .params = "{}", .enabled = has_doc,
         .run = clear_clipboard, .journaled = true},
        {.id = "edit.clearAll", .label = "Clear All", .menu = CLEAR_MENU, .params = "{range?}", .enabled = has_doc,
         .run = clear_all, .journaled = true, .undoable = true},
        {.id = "edit.clearFormats", .label = "Clear Formats", .menu = CLEAR_MENU, .params = "{range?}",
         .enabled = has_doc, .run = clear_formats, .journaled = true, .undoable = true},
        {.id = "edit.clearContents", .label = "Clear Contents", .menu = CLEAR_MENU, .shortcut = "Delete",
         .params = "{range?}", .enabled = has_doc, .run = clear_contents, .journaled = true, .undoable = true},
        {.id = "edit.clearComments", .label = "Clear Comments and Notes", .menu = CLEAR_MENU, .params = "{range?}",
         .enabled = has_doc, .run = clear_comments, .journaled = true, .undoable = true},
        {.id = "edit.clearHyperlinks", .label = "Clear Hyperlinks", .menu = CLEAR_MENU, .params = "{range?}",
         .enabled = has_doc, .run = clear_hyperlinks, .journaled = true, .undoable = true},
        {.id = "edit.fillDown", .label = "Fill Down", .menu = {"Home", "Editing", "Fill"}, .shortcut = "Cmd+D",
         .params = "{range?}", .enabled = has_doc, .run = fill_down, .journaled = true, .undoable = true},
        {.id = "edit.fillRight", .label = "Fill Right", .menu = {"Home", "Editing", "Fill"}, .shortcut = "Cmd+R",
         .params = "{range?}", .enabled = has_doc, .run = fill_right, .journaled = true, .undoable = true},
        {.id = "edit.fillUp", .label = "Fill Up", .menu = {"Home", "Editing", "Fill"}, .params = "{range?}",
         .enabled = has_doc, .run = fill_up, .journaled = true, .undoable = true},
        {.id = "edit.fillLeft", .label = "Fill Left", .menu = {"Home", "Editing", "Fill"}, .params = "{range?}",
         .enabled = has_doc, .run = fill_left, .journaled = true, .undoable = true},
        {.id = "edit.autoFill", .label = "AutoFill",
         .params = "{source: \"A1:A2\", target: \"A1:A10\", mode?: series|alternate|copy|formats|values}: the "
                   "fill-handle drag (alternate = Ctrl+drag: a lone number counts up, any other series copies)",
         .enabled = has_doc, .run = auto_fill, .journaled = true, .undoable = true},
        {.id = "edit.fillSeries", .label = "Series…", .menu = {"Home", "Editing", "Fill"},
         .params = "{range?, direction?: columns|rows, type?: linear|growth|date|autofill, step?: 1, stop?, "
                   "dateUnit?: day|weekday|month|year}",
         .enabled = has_doc, .run = fill_series, .journaled = true, .undoable = true},
        {.id = "edit.flashFill", .label = "Flash Fill", .menu = {"Home", "Editing", "Fill"}, .shortcut = "Ctrl+E",
         .params = "{range?}", .enabled = has_doc, .run = flash_fill, .journaled = true, .undoable = true,
         .reads = Reads::Values},
        {.id = "edit.find", .label = "Find\u2026", .menu = {"Home", "Editing", "Find & Select"}, .shortcut = "Cmd+F",
         .params = "{what, matchCase?, wholeCell?, lookIn?: formulas|values, byColumns?, all?: bool, "
                   "within?: sheet|workbook}",
         .enabled = has_doc, .run = find, .journaled = true, .reads = Reads::ValuesLookedIn},
        {.id = "edit.replace", .label = "Replace\u2026", .menu = {"Home", "Editing", "Find & Select"},
         .shortcut = "Ctrl+H",
         .params = "{what, with, matchCase?, wholeCell?, all?: true, within?: sheet|workbook}", .enabled = has_doc,
         .run = replace, .journaled = true, .undoable = true},
        {.id = "edit.formatPainter", .label = "Format Painter", .menu = {"Home", "Clipboard"},
         .params = "{sticky?: bool} \u2014 first call picks up the selection's formats; with {apply: \"C3:D4\"} pastes "
                   "them",
         .enabled = has_doc, .run = format_painter, .journaled = true, .undoable = true},
        {.id = "edit.beginEdit", .label = "Edit Cell", .shortcut = "F2", .params = "{}", .enabled = has_doc,
         .run = begin_edit, .journaled = true},
    };
}

}  // namespace orlith_engine::cmd::edit
