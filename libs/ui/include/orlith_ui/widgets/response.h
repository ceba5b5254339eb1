#pragma once

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::widgets {

// What a widget's pointer sensing found in this frame. A click is a release
// of the primary button over the widget that was pressed on it.
struct Response {
    bool clicked = false;
    bool hovered = false;
    bool held = false;
    gui::Rect rect;
};

}  // namespace orlith_ui::widgets
