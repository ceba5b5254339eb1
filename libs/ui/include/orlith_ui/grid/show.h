#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::grid {

// The sheet grid in the area left for it; records that area as the grid's rectangle.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::grid
