#include "orlith_ui/control/poll.h"

namespace orlith_ui::control {

// The request handler comes with the control channel; until then requests wait.
void poll(SheetApp&, gui::Context&) {}
void issue_screenshots(SheetApp&, gui::Context&) {}
void collect_screenshots(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::control
