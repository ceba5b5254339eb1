#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::tabs {

void status_bar(SheetApp& app, gui::Context& ctx);
void sheet_tabs(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::tabs
