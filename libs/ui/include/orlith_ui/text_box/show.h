#pragma once

#include "orlith_core/cell_text.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::text_box {

// The longest text a text box holds; the editor refuses more.
inline constexpr auto MAX_CHARS = static_cast<std::uint32_t>(orlith_core::cell_text::MAX_CHARS);

// Draws the editor of the open text-box edit over its box on the shown sheet for one frame; an edit of
// another sheet or document waits, an edit whose box is gone ends without writing anything.
void show(SheetApp& app, gui::Surface ui, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_ui::text_box
