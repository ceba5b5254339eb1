#include "orlith_ui/pivot_pane/pivot_pane.h"

namespace orlith_ui::pivot_pane {

// Takes no room until the pane is built.
void show(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::pivot_pane
