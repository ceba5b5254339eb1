#include "orlith_ui/ribbon/ribbon.h"

namespace orlith_ui::ribbon {

// The tab's controls come with its own work.
void page_layout(SheetApp&, gui::Surface) {}

}  // namespace orlith_ui::ribbon
