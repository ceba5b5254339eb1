/*
 * Checks how a key press on the grid is translated into an action, and how many rows a page jump
 * covers. key_action receives the key, the held modifiers and a KeyFacts value describing the
 * sheet's state, and the returned action is compared without being carried out. Small builders
 * create the expected selection and command actions, and named facts set up the states that change
 * a key's meaning. The last test checks page_rows, which computes a row count from the geometry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "held_modifiers.h"
#include "orlith_ui/grid/keyboard.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_ui::grid::KeyAction;
using orlith_ui::grid::KeyFacts;
using orlith_ui::gui::Key;
using orlith_ui::gui::Modifiers;
namespace act = orlith_ui::grid::key_action_kind;

using namespace held;
// Both flags are set for a Command press, while ctrl stays unset, which lets the cases below tell
// it apart from Ctrl.
constexpr Modifiers MAC_CMD{.mac_cmd = true, .command = true};

// The extend flag appears twice, in the command's parameters and in the action itself, and both
// must match.
act::Select moved(int dr, int dc, bool extend, bool jump) {
    return {{"selection.move", {{"dr", dr}, {"dc", dc}, {"extend", extend}, {"jump", jump}}}, extend};
}
act::Select set(const char* cell) { return {{"selection.set", {{"cell", cell}}}, false}; }
// The parameters are an empty object and not null, which would compare as different.
act::Run run(const char* id) { return {{id, json::object()}}; }

struct Case {
    std::string name;
    Key key;
    Modifiers held;
    KeyFacts facts;
    KeyAction action;
};

// The facts of a new sheet changed by `change`.
template <typename F>
KeyFacts facts(F change) {
    // Starts from default facts, so a change names just what differs from a new sheet.
    KeyFacts f;
    change(f);
    return f;
}
// Row 6 and column 3 count from 0, which makes D7. The page of 25 rows is what Page Up and Page
// Down move by.
const KeyFacts ON_D7 = facts([](KeyFacts& f) {
    f.active = {6, 3};
    f.page = 25;
});
const KeyFacts RTL = facts([](KeyFacts& f) { f.rtl = true; });
// Three frozen rows and two frozen columns make C4 the first cell that scrolls, which is where
// Ctrl+Home goes.
const KeyFacts FROZEN = facts([](KeyFacts& f) {
    f.frozen_rows = 3;
    f.frozen_cols = 2;
});
// Row 8, column 3 is D9, the target of Ctrl+End. Without a last cell the target is A1.
const KeyFacts USED = facts([](KeyFacts& f) { f.last_cell = CellRef{8, 3}; });
const KeyFacts COPIED = facts([](KeyFacts& f) { f.clipboard_waiting = true; });
const KeyFacts CHECKBOX = facts([](KeyFacts& f) { f.checkbox = true; });

TEST(GridKeyAction, EachPressMapsToItsAction) {
    // Modifiers and facts can change what a key does. On a right-to-left sheet, Left and Right
    // swap the sign of dc. Enter pastes a waiting copy only when pressed alone: with Shift or
    // Command it moves as usual. Ctrl+Enter edits the content, but Command+Enter moves down. Space
    // toggles a check box just without modifiers, and presses such as Ctrl+Z or Ctrl+F8 are left
    // to the ribbon.
    const std::vector<Case> cases = {
        {"Right", Key::Right, NONE, {}, moved(0, 1, false, false)},
        {"Right, right-to-left", Key::Right, NONE, RTL, moved(0, -1, false, false)},
        {"Left, right-to-left", Key::Left, NONE, RTL, moved(0, 1, false, false)},
        {"Shift+Down extends", Key::Down, SHIFT, {}, moved(1, 0, true, false)},
        {"Ctrl+Up jumps", Key::Up, CTRL, {}, moved(-1, 0, false, true)},
        {"Command+Left jumps", Key::Left, MAC_CMD, {}, moved(0, -1, false, true)},
        {"Page Down", Key::PageDown, NONE, ON_D7, moved(25, 0, false, false)},
        {"Shift+Page Up", Key::PageUp, SHIFT, ON_D7, moved(-25, 0, true, false)},
        {"Ctrl+Page Down", Key::PageDown, CTRL, {}, run("sheet.next")},
        {"Ctrl+Page Up", Key::PageUp, CTRL, {}, run("sheet.previous")},
        {"Home on D7", Key::Home, NONE, ON_D7, set("A7")},
        {"Ctrl+Home, frozen panes", Key::Home, CTRL, FROZEN, set("C4")},
        {"Ctrl+Home, no panes", Key::Home, CTRL, ON_D7, set("A1")},
        {"End", Key::End, NONE, USED, act::Nothing{}},
        {"Ctrl+End, empty sheet", Key::End, CTRL, {}, set("A1")},
        {"Ctrl+End, used A1:D9", Key::End, CTRL, USED, set("D9")},
        {"Tab", Key::Tab, NONE, {}, act::MoveAfterEnter{0, 1}},
        {"Shift+Tab", Key::Tab, SHIFT, {}, act::MoveAfterEnter{0, -1}},
        {"Enter", Key::Enter, NONE, {}, act::MoveAfterEnter{1, 0}},
        {"Shift+Enter", Key::Enter, SHIFT, {}, act::MoveAfterEnter{-1, 0}},
        {"Alt+Enter", Key::Enter, ALT, {}, act::EditContent{}},
        {"Ctrl+Enter", Key::Enter, CTRL, {}, act::EditContent{}},
        {"Enter after a copy", Key::Enter, NONE, COPIED, act::PasteWaiting{}},
        {"Shift+Enter after a copy", Key::Enter, SHIFT, COPIED, act::MoveAfterEnter{-1, 0}},
        {"Command+Enter after a copy", Key::Enter, MAC_CMD, COPIED, act::MoveAfterEnter{1, 0}},
        {"Escape", Key::Escape, NONE, COPIED, act::DropCopies{}},
        {"Backspace", Key::Backspace, NONE, {}, act::Clear{true}},
        {"Delete", Key::Delete, CTRL, {}, act::Clear{false}},
        {"Space on a check box", Key::Space, NONE, CHECKBOX, run("cell.toggleCheckbox")},
        {"Shift+Space on a check box", Key::Space, SHIFT, CHECKBOX, act::Nothing{}},
        {"Space", Key::Space, NONE, {}, act::Nothing{}},
        {"Ctrl+Space", Key::Space, CTRL, CHECKBOX, act::Ribbon{}},
        {"F2", Key::F2, NONE, {}, act::EditContent{}},
        {"Alt+F8", Key::F8, ALT, {}, act::Dialog{"macros"}},
        {"F8", Key::F8, NONE, {}, act::Nothing{}},
        {"Ctrl+F8", Key::F8, CTRL, {}, act::Ribbon{}},
        {"F9", Key::F9, NONE, {}, run("formulas.calculateNow")},
        {"A", Key::A, SHIFT, {}, act::Nothing{}},
        {"Ctrl+Z", Key::Z, CTRL, {}, act::Ribbon{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::key_action(c.key, c.held, c.facts), c.action) << c.name;
}

TEST(GridKeyAction, APageIsTheRowsOfDefaultHeightTheCellAreaHolds) {
    struct Case {
        float cells_height, scale, row_height;
        std::int32_t rows;
    };
    // The height is divided by the scaled row height and rounded down, but never below 1: 400 /
    // (20 * 0.8) = 25, 399 / 20 = 19.95 gives 19, and 10 / 20 = 0.5 gives 1. The minimum keeps
    // Page Down moving in a very small window.
    const std::vector<Case> cases = {{400, 0.8f, 20, 25}, {399, 1, 20, 19}, {10, 1, 20, 1}, {0, 1, 20, 1}};
    for (const Case& c : cases) {
        auto sheet = orlith_model::sheet::Sheet::make("S");
        sheet.default_row_height = c.row_height;
        auto geo = orlith_ui::grid::Geo::make(sheet, {{0, 0}, {300, 600}}, 0, 0);
        // Overwrites the computed cell area and scale, so the height is exactly the one in the
        // case, whatever the headers take up.
        geo.cells = {{30, 50}, {300, 50 + c.cells_height}};
        geo.scale = c.scale;
        EXPECT_EQ(orlith_ui::grid::page_rows(geo, sheet), c.rows) << c.cells_height;
    }
}

}  // namespace
