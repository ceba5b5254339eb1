#pragma once

namespace orlith_ui::selection_glide {

// The gliding selection outline; the grid's selection painting fills it in.
struct SelectionGlide {
    bool moving = false;  // more frames are needed
};

}  // namespace orlith_ui::selection_glide
