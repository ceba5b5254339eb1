#include "orlith_ui/text_box/before_ui.h"

namespace orlith_ui::text_box {

// No editor draws over text boxes yet, so no key ends an edit here.
void before_ui(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::text_box
