#include "orlith_ui/panes/panes.h"

namespace orlith_ui::panes {

// Take no room until the task panes are built.
void show(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::panes
