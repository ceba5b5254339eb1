#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::ribbon {

// The title bar over the ribbon; drawn also over the File view.
void title_bar(SheetApp& app, gui::Context& ctx);
// The ribbon with its tabs, collapsed or not.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::ribbon
