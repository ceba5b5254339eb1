#include "orlith_ui/tabs/tabs.h"

namespace orlith_ui::tabs {

// Take no room until the bars are built.
void status_bar(SheetApp&, gui::Context&) {}
void sheet_tabs(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::tabs
