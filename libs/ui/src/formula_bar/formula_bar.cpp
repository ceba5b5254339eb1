#include "orlith_ui/formula_bar/formula_bar.h"

namespace orlith_ui::formula_bar {

// Takes no room until the formula bar is built.
void show(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::formula_bar
