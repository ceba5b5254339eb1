#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/key.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

// The grid's shortcut map, asked before the grid's own keys.
namespace orlith_ui::keymap {

namespace action {
// Ids and kinds are literals of the map, never owned.
struct Command {
    std::string_view id;
    nlohmann::json params;
    bool operator==(const Command&) const = default;
};
struct Dialog {
    std::string_view kind;
    nlohmann::json params;
    bool operator==(const Dialog&) const = default;
};
struct InsertDate {
    bool operator==(const InsertDate&) const = default;
};
struct InsertTime {
    bool operator==(const InsertTime&) const = default;
};
struct FormulaFromAbove {
    bool operator==(const FormulaFromAbove&) const = default;
};
struct ValueFromAbove {
    bool operator==(const ValueFromAbove&) const = default;
};
struct SelectToSheetStart {
    bool operator==(const SelectToSheetStart&) const = default;
};
struct SelectToLastCell {
    bool operator==(const SelectToLastCell&) const = default;
};
struct SelectToRowStart {
    bool operator==(const SelectToRowStart&) const = default;
};
struct ScreenRight {
    bool operator==(const ScreenRight&) const = default;
};
struct ScreenLeft {
    bool operator==(const ScreenLeft&) const = default;
};
struct EditCell {
    bool operator==(const EditCell&) const = default;
};
struct ContextMenu {
    bool operator==(const ContextMenu&) const = default;
};
struct OpenDropDown {
    bool operator==(const OpenDropDown&) const = default;
};
struct Zoom {
    int change = 0;  // percent
    bool operator==(const Zoom&) const = default;
};
}  // namespace action

using KeyAction =
    std::variant<action::Command, action::Dialog, action::InsertDate, action::InsertTime, action::FormulaFromAbove,
                 action::ValueFromAbove, action::SelectToSheetStart, action::SelectToLastCell,
                 action::SelectToRowStart, action::ScreenRight, action::ScreenLeft, action::EditCell,
                 action::ContextMenu, action::OpenDropDown, action::Zoom>;

// The shortcut of a press, or none. Arrows, Insert, Delete, Home, End and the Page keys
// are read by `key` (the layout's); every other key by `physical` (its place) when the
// press has one. `mac` reads Command from `mac_cmd`; elsewhere Ctrl, `command` and `mac_cmd`
// all count as Ctrl. A press that maps to nothing allocates nothing.
std::optional<KeyAction> lookup(gui::Key key, std::optional<gui::Key> physical, gui::Modifiers modifiers, bool mac);

// "home.numberFormat" with {"code": code}.
KeyAction number_format(std::string_view code);
// "home.borders" with {"preset": preset}.
KeyAction borders(std::string_view preset);

// Performs the map's shortcut for a press; true when the key was handled, also when
// its action found nothing to do.
bool dispatch(SheetApp& app, gui::Context& ctx, gui::Key key, std::optional<gui::Key> physical,
              gui::Modifiers modifiers, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet);

// The local wall clock as a serial date and time in the workbook's date system.
double clock_serial(const orlith_model::workbook::Workbook& workbook);
// Today ("m/d/yyyy") and the time of day ("h:mm AM/PM") by that clock, as the shortcuts type them.
std::string today_text(const orlith_model::workbook::Workbook& workbook);
std::string time_text(const orlith_model::workbook::Workbook& workbook);

}  // namespace orlith_ui::keymap
