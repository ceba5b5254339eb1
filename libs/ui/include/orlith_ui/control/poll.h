#pragma once

#include <functional>

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::control {

// Answers every queued control request, those held first.
void poll(SheetApp& app, gui::Context& ctx);
// While a calculation holds the frame: takes the queued requests to answer once
// it ends; a stop among them calls `stop` at once, and one waiting too long is
// answered that the window is calculating and ran nothing.
void hold_requests(SheetApp& app, const std::function<void()>& stop);
// Asks the host for the screenshots requested, and answers those taken.
void issue_screenshots(SheetApp& app, gui::Context& ctx);
void collect_screenshots(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::control
