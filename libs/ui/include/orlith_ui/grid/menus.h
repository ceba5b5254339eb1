#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "orlith_engine/clipboard.h"
#include "orlith_core/addr.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/response.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

// The four menu requests as they stood before the gestures ran, to tell a
// menu that opened (or moved) this frame from one already open.
struct OpenMenus {
    std::optional<FilterMenuRequest> filter;
    std::optional<orlith_core::addr::CellRef> list;
    std::optional<HeaderMenuRequest> header;
    std::optional<gui::Vec2> context;
};
OpenMenus open_menus(const GridState& grid);

// The window lost the keyboard focus, or Escape was pressed this frame.
bool popup_dismissed(const gui::FrameInput& input) noexcept;
bool escape_pressed(const gui::FrameInput& input) noexcept;
// A pointer button went down this frame outside `area`.
bool pressed_outside(const gui::FrameInput& input, gui::Rect area) noexcept;

// The grid's pointer for the frame, blind to presses on the open menus'
// windows (as last shown), which belong to the menus alone.
gui::Response sense_past_menus(gui::Context& ctx, const GridState& grid, gui::Rect grid_rect);

// Where the filter menu's top-left corner hangs from its button.
gui::Vec2 filter_menu_corner(gui::Vec2 anchor) noexcept;

// A table column's filter menu on a sheet without an AutoFilter: the table's
// range, which the menu lists as if it were filtered and which an applied
// filter is made over; none otherwise. Opening the menu changes nothing.
std::optional<orlith_core::addr::RangeRef> table_filter_range(const orlith_model::sheet::Sheet& sheet,
                                                              std::uint32_t header_row, std::uint32_t col);

// One entry of the header or context menu: a label "-" is a separator; an
// action beginning with "ui:" is the menu's own, any other a command id.
struct MenuEntry {
    std::string_view label;
    std::string_view action;
    bool operator==(const MenuEntry&) const = default;
};
// The entries with the insert-copied entry in place, which follows the clipboard
// and whether it was cut from the active document (`active_uid`).
std::vector<MenuEntry> header_menu_entries(HeaderKind kind, const std::optional<orlith_engine::Clipboard>& clipboard,
                                           std::uint64_t active_uid);
std::vector<MenuEntry> context_menu_entries(const std::optional<orlith_engine::Clipboard>& clipboard,
                                            std::uint64_t active_uid);
// Performs an entry's action: the clipboard's own routes, a dialog, or the command.
void run_menu_action(SheetApp& app, gui::Context& ctx, std::string_view action);

// Shows the open menus in their order and closes those their rules close.
void show_menus(SheetApp& app, gui::Context& ctx, const Geo& geo, const OpenMenus& before);

}  // namespace orlith_ui::grid
