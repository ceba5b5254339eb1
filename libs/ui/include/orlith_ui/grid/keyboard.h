#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/command.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/key.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::grid {

// What a key press on the grid depends on, read when it is pressed.
struct KeyFacts {
    orlith_core::addr::CellRef active;
    std::optional<orlith_core::addr::CellRef> last_cell;  // the used range's bottom-right
    std::uint32_t frozen_rows = 0;
    std::uint32_t frozen_cols = 0;
    std::int32_t page = 1;  // the rows Page Up and Page Down move
    bool rtl = false;
    bool clipboard_waiting = false;  // copied or cut cells wait in the internal clipboard
    bool checkbox = false;           // the active cell is a check box cell
};

namespace key_action_kind {
struct Nothing {
    friend bool operator==(const Nothing&, const Nothing&) = default;
};
// Runs in the session, then brings the active cell, or with `extend` the moving
// corner of the range, into view.
struct Select {
    Command command;
    bool extend = false;
    friend bool operator==(const Select&, const Select&) = default;
};
// Runs through the controller, failures shown.
struct Run {
    Command command;
    friend bool operator==(const Run&, const Run&) = default;
};
struct MoveAfterEnter {
    std::int32_t dr = 0;
    std::int32_t dc = 0;
    friend bool operator==(const MoveAfterEnter&, const MoveAfterEnter&) = default;
};
// Opens the active cell's entry with its content.
struct EditContent {
    friend bool operator==(const EditContent&, const EditContent&) = default;
};
// Pastes the waiting cells, ending the copy.
struct PasteWaiting {
    friend bool operator==(const PasteWaiting&, const PasteWaiting&) = default;
};
// Forgets the copied cells and the format painter's copy.
struct DropCopies {
    friend bool operator==(const DropCopies&, const DropCopies&) = default;
};
// Deletes the selected object, else clears the selection's contents; with `then_type`
// a single selected cell then opens empty.
struct Clear {
    bool then_type = false;
    friend bool operator==(const Clear&, const Clear&) = default;
};
struct Dialog {
    std::string kind;
    friend bool operator==(const Dialog&, const Dialog&) = default;
};
// Left to the ribbon's command shortcuts.
struct Ribbon {
    friend bool operator==(const Ribbon&, const Ribbon&) = default;
};
}  // namespace key_action_kind

using KeyAction = std::variant<key_action_kind::Nothing, key_action_kind::Select, key_action_kind::Run,
                               key_action_kind::MoveAfterEnter, key_action_kind::EditContent,
                               key_action_kind::PasteWaiting, key_action_kind::DropCopies, key_action_kind::Clear,
                               key_action_kind::Dialog, key_action_kind::Ribbon>;

// What a press does on the grid once the shortcut map has declined it.
KeyAction key_action(gui::Key key, gui::Modifiers modifiers, const KeyFacts& facts);

// Rows in a page of the cell area: at least one.
std::int32_t page_rows(const Geo& geo, const orlith_model::sheet::Sheet& sheet) noexcept;

// The grid's keys for one frame while it holds the keyboard and no entry is open:
// the shortcut map, the keys above, the copy, cut and paste events, and typing,
// which opens the active cell's entry and hands it the rest of the frame's events.
void keyboard(SheetApp& app, gui::Context& ctx, const Geo& geo, const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_ui::grid
