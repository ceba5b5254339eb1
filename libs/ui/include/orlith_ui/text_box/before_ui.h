#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::text_box {

// Reads the keys that end a text-box edit and commits it.
void before_ui(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::text_box
