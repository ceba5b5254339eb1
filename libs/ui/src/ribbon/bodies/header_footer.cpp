#include "orlith_ui/ribbon/ribbon.h"

namespace orlith_ui::paper_view {

// The Header & Footer tab's controls come with header and footer editing.
void ribbon_tab(SheetApp&, gui::Surface) {}

}  // namespace orlith_ui::paper_view
