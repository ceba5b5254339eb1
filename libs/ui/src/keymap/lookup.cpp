/*
 * Maps a key and its held modifiers to an action through one constant table. The modifiers are
 * packed into bits, the key is read by layout or by place, and the rows are searched in order for
 * the first whose key and platform pattern match. The row's literal description is only then made
 * into an action with JSON parameters, so the table itself can be built at compile time. Number
 * formats and borders chosen by text go through the same conversion as the shortcuts.
 */
#include <array>
#include <cstdint>

#include "orlith_ui/keymap/keymap.h"

namespace orlith_ui::keymap {

namespace {

using gui::Key;
using nlohmann::json;

// Modifier bits: Command exists on macOS only.
constexpr std::uint8_t CMD = 1, CTRL = 2, ALT = 4, SHIFT = 8;

// Matches when the held bits outside `any` are exactly `held`.
struct Pattern {
    // Must share no bit with `any`: those bits are masked off before comparing, so a shared one
    // could never match.
    std::uint8_t held = 0;
    // Bits that may be up or down. With held CTRL | SHIFT (10) and any CMD (1), bits 11 mask to 10
    // and match, while bits 14, with Alt, stay 14 and do not.
    std::uint8_t any = 0;
};

// A set of alternatives; the combination matches if one of them does. Only the first `count`
// entries are read, because an unused entry is a zero pattern that would match a key with no
// modifiers.
struct Patterns {
    // Four is exactly enough for the largest joins in the table, three Option patterns and one
    // more. A longer join needs a bigger array here.
    std::array<Pattern, 4> list{};
    std::uint8_t count = 0;

    constexpr bool match(std::uint8_t bits) const noexcept {
        for (std::uint8_t i = 0; i < count; ++i)
            if ((bits & ~list[i].any) == list[i].held) return true;
        return false;
    }
};

// No patterns, so no match: it marks a row as absent on one platform. This differs from only(0),
// which matches a key pressed without modifiers.
constexpr Patterns NEVER{};

constexpr Patterns only(std::uint8_t held, std::uint8_t any = 0) { return {{Pattern{held, any}}, 1}; }

constexpr Patterns either(Patterns a, Patterns b) {
    Patterns both = a;
    // Appends with no check of its own against the array's size.
    for (std::uint8_t i = 0; i < b.count; ++i) both.list[both.count++] = b.list[i];
    return both;
}

// Option with Cmd, with Ctrl or with both.
constexpr Patterns option_with_cmd_or_ctrl(std::uint8_t any = 0) {
    // Three exact patterns are needed. A single only(ALT, CMD | CTRL) would also match Option
    // alone, which has its own rows for the arrow keys.
    return {{Pattern{ALT | CMD, any}, Pattern{ALT | CTRL, any}, Pattern{ALT | CMD | CTRL, any}}, 3};
}

// Tells made() which action to build. A new kind needs a case there, or it falls through to
// EditCell.
enum class Kind : std::uint8_t {
    Command, Dialog, InsertDate, InsertTime, FormulaFromAbove, ValueFromAbove, SelectToSheetStart,
    SelectToLastCell, SelectToRowStart, ScreenRight, ScreenLeft, EditCell, ContextMenu, OpenDropDown, Zoom,
};

// A parameter is text, or a flag when `text` is empty.
struct Param {
    // Empty when the action takes no parameter.
    std::string_view name;
    std::string_view text;
    bool flag = false;
};

// An action as the table holds it: literals only, made into a `KeyAction` on a match.
struct Spec {
    Kind kind;
    // A command's id or a dialog's kind, depending on `kind`; empty for the other kinds.
    std::string_view id;
    Param param;
    // Percentage points to add to the current zoom, read only for Kind::Zoom.
    int zoom = 0;
};

constexpr Spec command(std::string_view id) { return {Kind::Command, id, {}}; }
constexpr Spec command(std::string_view id, std::string_view name, std::string_view text) {
    return {Kind::Command, id, {name, text}};
}
constexpr Spec dialog(std::string_view kind) { return {Kind::Dialog, kind, {}}; }
constexpr Spec dialog(std::string_view kind, std::string_view name, std::string_view text) {
    return {Kind::Dialog, kind, {name, text}};
}
// Leaves the text empty, which is what makes params_of write the flag.
constexpr Spec dialog_flag(std::string_view kind, std::string_view name, bool flag) {
    return {Kind::Dialog, kind, {name, {}, flag}};
}
constexpr Spec code(std::string_view text) { return command("home.numberFormat", "code", text); }
constexpr Spec border(std::string_view preset) { return command("home.borders", "preset", preset); }
constexpr Spec just(Kind kind) { return {kind, {}, {}}; }
constexpr Spec zoom(int change) { return {Kind::Zoom, {}, {}, change}; }

// One shortcut with its patterns for macOS and for the other platforms. A key appears in several
// rows when its modifiers choose different actions, or when the platforms differ, in which case
// one side is NEVER.
struct Row {
    Key key;
    Patterns mac;
    Patterns others;
    Spec spec;
};

// Held Ctrl and Shift, Command either way (macOS); Ctrl and Shift elsewhere.
constexpr Patterns MAC_CTRL_SHIFT = only(CTRL | SHIFT, CMD);
// Overlaps the pattern above when Command, Ctrl and Shift are all held. A key that used the two
// for different actions on macOS would get whichever row comes first.
constexpr Patterns MAC_CMD_SHIFT = only(CMD | SHIFT, CTRL);
constexpr Patterns CTRL_SHIFT = only(CTRL | SHIFT);

// The first matching row wins, so a wide pattern above a narrower one for the same key would hide
// it. For example, Ctrl+Alt+Shift+Equals off macOS is bits 14; the Alt-only row does not match,
// and the zoom row masks Shift to get 6, which is CTRL | ALT, and zooms by 10.
constexpr std::array ROWS = {
    // Number formats and borders.
    Row{Key::Backtick, MAC_CTRL_SHIFT, CTRL_SHIFT, command("home.numberFormat", "format", "General")},
    Row{Key::Num1, MAC_CTRL_SHIFT, CTRL_SHIFT, code("#,##0.00")},
    Row{Key::Num2, MAC_CTRL_SHIFT, CTRL_SHIFT, code("h:mm AM/PM")},
    Row{Key::Num3, MAC_CTRL_SHIFT, CTRL_SHIFT, code("d-mmm-yy")},
    Row{Key::Num4, MAC_CTRL_SHIFT, CTRL_SHIFT, code("$#,##0.00_);($#,##0.00)")},
    Row{Key::Num5, MAC_CTRL_SHIFT, CTRL_SHIFT, code("0%")},
    Row{Key::Num6, MAC_CTRL_SHIFT, CTRL_SHIFT, code("0.00E+00")},
    Row{Key::Num7, MAC_CTRL_SHIFT, CTRL_SHIFT, border("outside")},
    Row{Key::Num0, option_with_cmd_or_ctrl(SHIFT), NEVER, border("outside")},
    Row{Key::Up, option_with_cmd_or_ctrl(SHIFT), NEVER, border("top")},
    Row{Key::Down, option_with_cmd_or_ctrl(SHIFT), NEVER, border("bottom")},
    Row{Key::Left, option_with_cmd_or_ctrl(SHIFT), NEVER, border("left")},
    Row{Key::Right, option_with_cmd_or_ctrl(SHIFT), NEVER, border("right")},
    Row{Key::Minus, either(option_with_cmd_or_ctrl(SHIFT), only(CTRL | SHIFT, CMD | ALT)), CTRL_SHIFT,
        border("none")},
    // Font and alignment.
    Row{Key::Num2, NEVER, only(CTRL), command("home.bold")},
    Row{Key::Num3, NEVER, only(CTRL), command("home.italic")},
    Row{Key::Num4, NEVER, only(CTRL), command("home.underline")},
    Row{Key::Num5, NEVER, only(CTRL), command("home.strikethrough")},
    Row{Key::Comma, MAC_CMD_SHIFT, CTRL_SHIFT, command("home.decreaseFontSize")},
    Row{Key::Period, MAC_CMD_SHIFT, CTRL_SHIFT, command("home.increaseFontSize")},
    Row{Key::E, only(CMD, CTRL), NEVER, command("home.alignCenter")},
    Row{Key::L, only(CMD, CTRL), NEVER, command("home.alignLeft")},
    // Selection and movement.
    Row{Key::Space, only(SHIFT), only(SHIFT), command("selection.row")},
    Row{Key::Space, only(CTRL), only(CTRL), command("selection.column")},
    Row{Key::Space, MAC_CMD_SHIFT, CTRL_SHIFT, command("edit.selectAll")},
    Row{Key::Num8, MAC_CTRL_SHIFT, CTRL_SHIFT, command("selection.currentRegion")},
    Row{Key::Home, only(SHIFT), only(SHIFT), just(Kind::SelectToRowStart)},
    Row{Key::Home, MAC_CMD_SHIFT, CTRL_SHIFT, just(Kind::SelectToSheetStart)},
    Row{Key::End, MAC_CMD_SHIFT, CTRL_SHIFT, just(Kind::SelectToLastCell)},
    Row{Key::PageDown, only(ALT, SHIFT), only(ALT, SHIFT), just(Kind::ScreenRight)},
    Row{Key::PageUp, only(ALT, SHIFT), only(ALT, SHIFT), just(Kind::ScreenLeft)},
    Row{Key::Right, only(ALT), NEVER, command("sheet.next")},
    Row{Key::Left, only(ALT), NEVER, command("sheet.previous")},
    Row{Key::Down, only(ALT), only(ALT), just(Kind::OpenDropDown)},
    // Entry, outline, data and view.
    Row{Key::Semicolon, only(CTRL, CMD), NEVER, just(Kind::InsertDate)},
    Row{Key::Semicolon, either(only(CMD), MAC_CTRL_SHIFT), CTRL_SHIFT, just(Kind::InsertTime)},
    Row{Key::Quote, only(CTRL, CMD), only(CTRL), just(Kind::FormulaFromAbove)},
    Row{Key::Quote, MAC_CTRL_SHIFT, CTRL_SHIFT, just(Kind::ValueFromAbove)},
    Row{Key::U, only(CTRL, CMD), NEVER, just(Kind::EditCell)},
    Row{Key::E, only(CTRL), NEVER, command("edit.flashFill")},
    Row{Key::L, only(CTRL), NEVER, dialog("defineName")},
    Row{Key::L, NEVER, only(CTRL), command("insert.table")},
    Row{Key::L, either(MAC_CMD_SHIFT, MAC_CTRL_SHIFT), CTRL_SHIFT, command("data.filter")},
    Row{Key::K, MAC_CMD_SHIFT, NEVER, command("data.group")},
    Row{Key::J, MAC_CMD_SHIFT, NEVER, command("data.ungroup")},
    Row{Key::Right, NEVER, only(ALT | SHIFT), command("data.group")},
    Row{Key::Left, NEVER, only(ALT | SHIFT), command("data.ungroup")},
    Row{Key::R, MAC_CMD_SHIFT, NEVER, dialog("sort")},
    Row{Key::H, MAC_CMD_SHIFT, NEVER, dialog_flag("find", "replace", true)},
    Row{Key::F, NEVER, CTRL_SHIFT, dialog("formatCells", "tab", "Font")},
    Row{Key::G, NEVER, CTRL_SHIFT, dialog("statistics")},
    Row{Key::V, either(only(CMD | CTRL, ALT | SHIFT), option_with_cmd_or_ctrl(SHIFT)), only(CTRL | ALT, SHIFT),
        dialog("pasteSpecial")},
    Row{Key::Equals, NEVER, only(ALT), command("formulas.autoSum")},
    Row{Key::Equals, option_with_cmd_or_ctrl(SHIFT), only(CTRL | ALT, SHIFT), zoom(10)},
    Row{Key::Plus, option_with_cmd_or_ctrl(SHIFT), only(CTRL | ALT, SHIFT), zoom(10)},
    Row{Key::Minus, NEVER, only(CTRL | ALT, SHIFT), zoom(-10)},
    Row{Key::P, only(CMD, CTRL), only(CTRL), command("file.print")},
    Row{Key::R, option_with_cmd_or_ctrl(SHIFT), NEVER, command("view.collapseRibbon")},
    // Function keys.
    Row{Key::F1, only(CMD, CTRL), only(CTRL), command("view.collapseRibbon")},
    Row{Key::F1, only(ALT), only(ALT), command("insert.chart")},
    Row{Key::F1, only(ALT | SHIFT), only(ALT | SHIFT), command("home.insertSheet")},
    Row{Key::F2, only(SHIFT), only(SHIFT), dialog_flag("comment", "threaded", false)},
    Row{Key::F2, either(MAC_CMD_SHIFT, MAC_CTRL_SHIFT), CTRL_SHIFT, dialog_flag("comment", "threaded", true)},
    Row{Key::F3, only(SHIFT), only(SHIFT), dialog("insertFunction")},
    Row{Key::F3, only(CMD, CTRL), NEVER, dialog("defineName")},
    Row{Key::F3, NEVER, only(CTRL), dialog("nameManager")},
    Row{Key::F3, MAC_CMD_SHIFT, CTRL_SHIFT, command("formulas.createFromSelection")},
    Row{Key::F4, only(CMD, CTRL), only(CTRL), command("file.close")},
    Row{Key::F5, only(0), only(0), dialog("goTo")},
    Row{Key::F5, only(SHIFT), only(SHIFT), dialog("find")},
    Row{Key::F7, only(0), only(0), dialog("spelling")},
    Row{Key::F9, only(SHIFT), only(SHIFT), command("formulas.calculateSheet")},
    Row{Key::F9, option_with_cmd_or_ctrl(SHIFT), only(CTRL | ALT, SHIFT), command("formulas.calculateNow")},
    Row{Key::F10, only(SHIFT), only(SHIFT), just(Kind::ContextMenu)},
    Row{Key::F10, only(ALT | SHIFT), only(ALT | SHIFT), dialog("errorChecking")},
    Row{Key::F11, only(SHIFT), only(SHIFT), command("home.insertSheet")},
    Row{Key::F12, only(0), only(0), command("file.saveAs")},
};

std::uint8_t bits_of(gui::Modifiers m, bool mac) noexcept {
    std::uint8_t bits = (m.alt ? ALT : 0) | (m.shift ? SHIFT : 0);
    // Command and Ctrl stay apart here because rows tell them apart: Command+E centres the text,
    // Ctrl+E runs flash fill.
    if (mac) return bits | (m.mac_cmd ? CMD : 0) | (m.ctrl ? CTRL : 0);
    // The three flags fold into CTRL, so CMD is never set off macOS and a pattern in `others` that
    // required it could not match.
    return bits | (m.ctrl || m.command || m.mac_cmd ? CTRL : 0);
}

// Keys that move keep the layout's meaning; the others are read by their place.
bool read_by_layout(Key key) noexcept {
    switch (key) {
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Insert:
        case Key::Delete:
        case Key::Home:
        case Key::End:
        case Key::PageUp:
        case Key::PageDown: return true;
        default: return false;
    }
}

json params_of(const Param& p) {
    // An empty object rather than null, so that an action without parameters still carries an
    // object.
    if (p.name.empty()) return json::object();
    // nlohmann::json reads a list of pairs that begin with text as an object, so this gives
    // {"replace": true} and not an array.
    if (p.text.empty()) return json{{p.name, p.flag}};
    return json{{p.name, p.text}};
}

// Called after a match, so JSON is allocated for the chosen row and not for the whole table.
KeyAction made(const Spec& s) {
    namespace a = action;
    switch (s.kind) {
        case Kind::Command: return a::Command{s.id, params_of(s.param)};
        case Kind::Dialog: return a::Dialog{s.id, params_of(s.param)};
        case Kind::InsertDate: return a::InsertDate{};
        case Kind::InsertTime: return a::InsertTime{};
        case Kind::FormulaFromAbove: return a::FormulaFromAbove{};
        case Kind::ValueFromAbove: return a::ValueFromAbove{};
        case Kind::SelectToSheetStart: return a::SelectToSheetStart{};
        case Kind::SelectToLastCell: return a::SelectToLastCell{};
        case Kind::SelectToRowStart: return a::SelectToRowStart{};
        case Kind::ScreenRight: return a::ScreenRight{};
        case Kind::ScreenLeft: return a::ScreenLeft{};
        case Kind::EditCell: return a::EditCell{};
        case Kind::ContextMenu: return a::ContextMenu{};
        case Kind::OpenDropDown: return a::OpenDropDown{};
        case Kind::Zoom: return a::Zoom{s.zoom};
    }
    return a::EditCell{};  // unreachable: every kind is listed
}

}  // namespace

std::optional<KeyAction> lookup(Key key, std::optional<Key> physical, gui::Modifiers modifiers, bool mac) {
    // Letters, digits and signs go by the physical key, so a shortcut stays in the same place on
    // another layout. When no physical key is reported, the layout's key stands in.
    const Key read = read_by_layout(key) ? key : physical.value_or(key);
    const std::uint8_t bits = bits_of(modifiers, mac);
    // Only the column of the asked platform is tested; a row that is NEVER there is passed over,
    // and the search goes on to later rows with the same key.
    for (const Row& row : ROWS)
        if (row.key == read && (mac ? row.mac : row.others).match(bits)) return made(row.spec);
    return std::nullopt;
}

// Builds the command just as the number format rows do. The text is copied into the parameters, so
// it need not outlive the call.
KeyAction number_format(std::string_view text) { return made(code(text)); }

KeyAction borders(std::string_view preset) { return made(border(preset)); }

}  // namespace orlith_ui::keymap
