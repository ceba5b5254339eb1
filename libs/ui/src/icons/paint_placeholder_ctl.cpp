#include "orlith_ui/icons/icon.h"

namespace orlith_ui::icons {

// Draws nothing until the icon painter is merged.
void paint(gui::Painter&, gui::Rect, Icon, gui::Rgba) {}

}  // namespace orlith_ui::icons
