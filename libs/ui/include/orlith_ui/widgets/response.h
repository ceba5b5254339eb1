#pragma once

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::widgets {

// What a widget's pointer sensing found in this frame. A click is a release
// of the primary button over the widget that was pressed on it, or the second
// press of a double click (whose release then clicks nothing).
struct Response {
    bool clicked = false;
    bool double_clicked = false;  // the second press of a double click, which is also `clicked`
    bool secondary_clicked = false;  // a release of the secondary button over the widget
    bool hovered = false;
    bool held = false;
    gui::Rect rect;
};

}  // namespace orlith_ui::widgets
