#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::formula_bar {

// The formula bar with the name box.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::formula_bar
