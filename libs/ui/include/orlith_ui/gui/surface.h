#pragma once

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::gui {

// Where a widget draws: the interface context and the painter of the current
// toolkit window. The window's id stack gives widgets their ids; the caller
// emits the painter's shapes into the window's draw list.
struct Surface {
    Context& ctx;
    Painter& painter;
};

}  // namespace orlith_ui::gui
