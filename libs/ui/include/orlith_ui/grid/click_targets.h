#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

// Cells that answer a click with more than a selection.
namespace orlith_ui::grid {

// The active cell is a check box cell; false without a document.
bool is_checkbox(const orlith_model::sheet::Sheet& sheet, const SheetApp& app);

// Goes to a place in the workbook, asks to open an outside link, or says why not.
void follow_link(SheetApp& app, std::string_view target);

// A click at `press_x` follows the cell's link: not in the cell's right fifth, nor with Option,
// Control or the macOS Command key.
bool follows_link(const gui::Rect& cell, float press_x, bool option, bool control, bool mac_command) noexcept;

// The filter button of a cell, of side 0 when the cell has none.
gui::Rect filter_button_rect(const Geo& geo, const orlith_model::sheet::Sheet& sheet, std::uint32_t row,
                             std::uint32_t col) noexcept;
bool is_filter_button(const orlith_model::sheet::Sheet& sheet, const Geo& geo, gui::Vec2 point) noexcept;

}  // namespace orlith_ui::grid
