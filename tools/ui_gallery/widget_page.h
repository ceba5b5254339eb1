#pragma once

#include "orlith_ui/gui/surface.h"

namespace ui_gallery {

// The widget kit in the states one frame can show: big and small buttons with
// and without their arrows, split buttons with and without a colour bar,
// toggles on and off, icon buttons, a text field and an open colour palette.
orlith_ui::gui::Vec2 widget_page_size();

// Draws the page in the current toolkit window. Gives the centre of a split
// button's arrow part, where the screenshot's pointer rests to show its hover look.
orlith_ui::gui::Vec2 draw_widget_page(orlith_ui::gui::Surface ui);

}  // namespace ui_gallery
