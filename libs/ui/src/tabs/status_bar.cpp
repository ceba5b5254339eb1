#include "orlith_ui/tabs/tabs.h"

namespace orlith_ui::tabs {

// Takes no room until the bar is built.
void status_bar(SheetApp&, gui::Context&, gui::Rect&) {}

}  // namespace orlith_ui::tabs
