#include "orlith_ui/ribbon/ribbon.h"

namespace orlith_ui::ribbon {

// The ribbon's views come with their own work; until then they take no room.
void title_bar(SheetApp&, gui::Context&) {}
void show(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::ribbon
