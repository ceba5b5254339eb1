#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::tabs {

// The height kept below the grid for the horizontal scroll bar.
inline constexpr float SCROLL_STRIP_HEIGHT = 14;

void status_bar(SheetApp& app, gui::Context& ctx);
void sheet_tabs(SheetApp& app, gui::Context& ctx);
// The horizontal scroll bar across the strip below the grid, until the sheet tabs hold it.
void scroll_strip(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::tabs
