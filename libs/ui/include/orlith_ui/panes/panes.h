#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::panes {

// The open task pane.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::panes
