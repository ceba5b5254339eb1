#pragma once

#include <cstdint>

#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::tabs {

// Each bar takes its bottom strip off `remaining`; the grid fills what is left.
void status_bar(SheetApp& app, gui::Context& ctx, gui::Rect& remaining);
void sheet_tabs(SheetApp& app, gui::Context& ctx, gui::Rect& remaining);

// Activates a sheet for a tab click or a navigator pick: while a formula entry
// points at cells the entry stays open, else it is committed first.
void activate_sheet(SheetApp& app, std::uint64_t index);

}  // namespace orlith_ui::tabs
