#pragma once

#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::panes {

// The open task pane, as a strip taken off the right of `remaining`; nothing when none is open.
void show(SheetApp& app, gui::Context& ctx, gui::Rect& remaining);

}  // namespace orlith_ui::panes
