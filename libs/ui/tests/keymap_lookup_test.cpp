/*
 * Runs one table of key presses through orlith_ui::keymap::lookup and compares each answer with
 * the KeyAction expected, or with nullopt where the chord has no shortcut. A row gives the key,
 * the place it was pressed at if known, the modifiers held and whether the Mac shortcuts apply.
 * The small helpers below build the expected Command and Dialog values. Since the system is an
 * argument, both sets of shortcuts are tested on whatever machine runs the test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "held_modifiers.h"
#include "orlith_ui/keymap/keymap.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;
using orlith_ui::gui::Modifiers;
using orlith_ui::keymap::KeyAction;
namespace action = orlith_ui::keymap::action;

using namespace held;
// From the control channel "cmd" arrives as the macOS Command key.
constexpr Modifiers CHANNEL_CMD{.mac_cmd = true};
// Control alone on a Mac sets only the ctrl flag. Control+2 finds nothing there, while
// Control+Semicolon inserts the date.
constexpr Modifiers MAC_CTRL{.ctrl = true};
// The same value as CHANNEL_CMD; only the mac argument tells the rows apart. With mac false, cmd+2
// gives home.bold just as Ctrl+2 does.
constexpr Modifiers MAC_CMD{.mac_cmd = true};
// With Minus this clears the borders, while Ctrl+Alt+Minus off the Mac zooms by -10.
constexpr Modifiers MAC_CMD_OPTION{.alt = true, .mac_cmd = true};
constexpr Modifiers MAC_CMD_SHIFT{.shift = true, .mac_cmd = true};

// The params default to an empty JSON object, not to null, which nlohmann::json holds to be a
// different value.
KeyAction command(std::string_view id, json params = json::object()) { return action::Command{id, std::move(params)}; }
KeyAction dialog(std::string_view kind, json params = json::object()) { return action::Dialog{kind, std::move(params)}; }

// Modifiers have to match exactly: F5 gives the goTo dialog, Shift+F5 the find dialog, and Ctrl+F5
// nothing at all.
TEST(KeymapLookup, KeysGiveTheirShortcutOnEachSystem) {
    struct Case {
        const char* name;
        Key key;
        // Empty when the press reports no place, as in the channel row. When set it may differ
        // from key: Quote at Num2 with Ctrl+Shift gives the time format that belongs to 2.
        std::optional<Key> physical;
        Modifiers held;
        bool mac;
        // An empty value demands that lookup finds no shortcut, so a binding added for Ctrl+Z or
        // Ctrl+Shift+P would fail its row.
        std::optional<KeyAction> expected;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Shift+1", Key::Num1, Key::Num1, CTRL_SHIFT, false, orlith_ui::keymap::number_format("#,##0.00")},
        {"Ctrl+Shift+Backtick", Key::Backtick, std::nullopt, CTRL_SHIFT, false,
         command("home.numberFormat", {{"format", "General"}})},
        {"Ctrl+Shift+7", Key::Num7, Key::Num7, CTRL_SHIFT, false, orlith_ui::keymap::borders("outside")},
        {"mac Ctrl+Shift+Cmd+7", Key::Num7, Key::Num7, {.ctrl = true, .shift = true, .mac_cmd = true}, true,
         orlith_ui::keymap::borders("outside")},
        {"Ctrl+2", Key::Num2, Key::Num2, CTRL, false, command("home.bold")},
        {"channel cmd+2", Key::Num2, std::nullopt, CHANNEL_CMD, false, command("home.bold")},
        {"mac Ctrl+2", Key::Num2, Key::Num2, MAC_CTRL, true, std::nullopt},
        {"mac Ctrl+Semicolon", Key::Semicolon, Key::Semicolon, MAC_CTRL, true, action::InsertDate{}},
        {"mac Cmd+Semicolon", Key::Semicolon, Key::Semicolon, MAC_CMD, true, action::InsertTime{}},
        {"Ctrl+Semicolon", Key::Semicolon, Key::Semicolon, CTRL, false, std::nullopt},
        {"Ctrl+Shift+Semicolon", Key::Semicolon, Key::Semicolon, CTRL_SHIFT, false, action::InsertTime{}},
        {"mac Cmd+Option+Minus", Key::Minus, Key::Minus, MAC_CMD_OPTION, true, orlith_ui::keymap::borders("none")},
        {"Ctrl+Alt+Minus", Key::Minus, Key::Minus, CTRL_ALT, false, action::Zoom{-10}},
        {"Ctrl+Alt+Shift+Plus", Key::Plus, std::nullopt, CTRL_ALT_SHIFT, false, action::Zoom{10}},
        {"Ctrl+Shift+Minus", Key::Minus, Key::Minus, CTRL_SHIFT, false, orlith_ui::keymap::borders("none")},
        {"Ctrl+L", Key::L, Key::L, CTRL, false, command("insert.table")},
        {"mac Cmd+L", Key::L, Key::L, MAC_CMD, true, command("home.alignLeft")},
        {"mac Cmd+Shift+L", Key::L, Key::L, MAC_CMD_SHIFT, true, command("data.filter")},
        {"Ctrl+P", Key::P, Key::P, CTRL, false, command("file.print")},
        {"Ctrl+Shift+P", Key::P, Key::P, CTRL_SHIFT, false, std::nullopt},
        {"Ctrl+Z", Key::Z, Key::Z, CTRL, false, std::nullopt},
        {"F5", Key::F5, Key::F5, NONE, false, dialog("goTo")},
        {"Shift+F5", Key::F5, Key::F5, SHIFT, false, dialog("find")},
        {"Ctrl+F5", Key::F5, Key::F5, CTRL, false, std::nullopt},
        {"Shift+F10", Key::F10, Key::F10, SHIFT, false, action::ContextMenu{}},
        {"Shift+F2", Key::F2, Key::F2, SHIFT, false, dialog("comment", {{"threaded", false}})},
        {"Ctrl+F3", Key::F3, Key::F3, CTRL, false, dialog("nameManager")},
        {"F12", Key::F12, Key::F12, NONE, false, command("file.saveAs")},
        {"Shift+Space", Key::Space, Key::Space, SHIFT, false, command("selection.row")},
        {"Ctrl+Space", Key::Space, Key::Space, CTRL, false, command("selection.column")},
        {"Ctrl+Shift+Space", Key::Space, Key::Space, CTRL_SHIFT, false, command("edit.selectAll")},
        {"Shift+Home", Key::Home, Key::Home, SHIFT, false, action::SelectToRowStart{}},
        {"Ctrl+Shift+End", Key::End, Key::End, CTRL_SHIFT, false, action::SelectToLastCell{}},
        {"Alt+Shift+PageDown", Key::PageDown, Key::PageDown, ALT_SHIFT, false, action::ScreenRight{}},
        {"Alt+Shift+Right", Key::Right, Key::Right, ALT_SHIFT, false, command("data.group")},
        {"mac Option+Right", Key::Right, Key::Right, {.alt = true}, true, command("sheet.next")},
        {"Ctrl+Alt+Shift+V", Key::V, Key::V, CTRL_ALT_SHIFT, false, dialog("pasteSpecial")},
        {"Ctrl+Shift+F", Key::F, Key::F, CTRL_SHIFT, false, dialog("formatCells", {{"tab", "Font"}})},
        {"Alt+Equals", Key::Equals, Key::Equals, ALT, false, command("formulas.autoSum")},
        // A French layout: the key at 2's place says Quote; the place decides.
        {"Ctrl+Shift, Quote at Num2", Key::Quote, Key::Num2, CTRL_SHIFT, false,
         orlith_ui::keymap::number_format("h:mm AM/PM")},
        // The arrows follow the layout, whatever place they report.
        {"Alt+Down at Num2", Key::Down, Key::Num2, ALT, false, action::OpenDropDown{}},
        {"nothing held on A", Key::A, Key::A, NONE, false, std::nullopt},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the name tells
    // which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::keymap::lookup(c.key, c.physical, c.held, c.mac), c.expected) << c.name;
}

}  // namespace
