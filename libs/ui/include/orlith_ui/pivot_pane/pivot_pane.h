#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::pivot_pane {

// The pivot table field list beside the grid.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::pivot_pane
