#pragma once

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::control {

// Answers every queued control request.
void poll(SheetApp& app, gui::Context& ctx);
// Asks the host for the screenshots requested, and answers those taken.
void issue_screenshots(SheetApp& app, gui::Context& ctx);
void collect_screenshots(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::control
