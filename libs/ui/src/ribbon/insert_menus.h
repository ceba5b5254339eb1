#pragma once

#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}

// The Insert tab's menus, each drawn inside its open popup.
namespace orlith_ui::ribbon::insert_menus {

void pictures(SheetApp& app);
void shapes(SheetApp& app);
// The named icons as a grid of tiles.
void icon_gallery(SheetApp& app, gui::Surface ui);
void sparklines(SheetApp& app);
// The symbols as buttons that wrap onto new rows.
void symbols(SheetApp& app);

// The two rows of chart-type buttons with their menus.
void chart_types(SheetApp& app, gui::Surface ui);

}  // namespace orlith_ui::ribbon::insert_menus
