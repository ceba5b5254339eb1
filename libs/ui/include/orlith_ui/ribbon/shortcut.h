#pragma once

#include "orlith_ui/gui/key.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

// The ribbon command of a key pressed with the command modifier: Ctrl+Z, Ctrl+S and
// the rest. Of the modifiers only Shift counts; keys without one do nothing.
void shortcut(SheetApp& app, gui::Key key, gui::Modifiers modifiers);

}  // namespace orlith_ui::ribbon
