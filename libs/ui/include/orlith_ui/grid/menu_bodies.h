#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

// The list picker's width under a cell.
float list_picker_width(gui::Rect cell_rect) noexcept;

}  // namespace orlith_ui::grid

// The contents of the grid's four menus, drawn inside the window the grid
// places for them; only on frames with the toolkit. Each sets `close` when
// one of its entries ran or asked to close.
namespace orlith_ui::grid::menu_body {

// The filter menu's search box, which holds the keyboard while the menu is open.
inline constexpr std::string_view FILTER_SEARCH_FIELD = "filter_menu_search";

struct FilterMenu {
    std::uint32_t col = 0;
    std::string_view selection_id;  // the ticks' memory entry
    std::string_view search_id;     // the search text's memory entry
    const std::vector<std::pair<std::string, bool>>& values;
    bool not_new = false;  // open since an earlier frame
    std::optional<orlith_core::addr::RangeRef> table;  // a table without a sheet filter: its range, filtered when applied
};
void filter(SheetApp& app, gui::Context& ctx, const FilterMenu& menu, bool& close);

void list(SheetApp& app, gui::Context& ctx, gui::Rect cell_rect, const std::vector<std::string>& items,
          orlith_core::addr::CellRef cell, bool& close);

void header(SheetApp& app, gui::Context& ctx, HeaderKind kind, bool& close);

void context(SheetApp& app, gui::Context& ctx, bool& close);

// Logs the last drawn item under its English name, so tests and the control
// channel can find it.
void log_item(std::string_view name);

}  // namespace orlith_ui::grid::menu_body
