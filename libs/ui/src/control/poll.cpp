#include "orlith_ui/control/poll.h"

#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::control {

// The request handler comes with the control channel; until then requests wait.
void poll(SheetApp&, gui::Context&) {}
void issue_screenshots(SheetApp& app, gui::Context& ctx) { app.shots.issue_screenshots(ctx, now_ms()); }
void collect_screenshots(SheetApp& app, gui::Context& ctx) { app.shots.collect_screenshots(ctx, now_ms()); }

}  // namespace orlith_ui::control
