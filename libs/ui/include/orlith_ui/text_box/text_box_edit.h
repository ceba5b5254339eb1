#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::text_box {

// A text box being edited in place; written back when the edit ends.
struct TextBoxEdit {
    std::string text;
    std::string initial_text;
    std::uint64_t document = 0;
    std::uint32_t sheet = 0;
    std::uint32_t cursor = 0;  // the editor widget's caret, in characters
    std::uint32_t shape = 0;
    bool want_focus = true;  // just begun: the editor takes the keyboard and forgets its old state
    std::optional<gui::Vec2> caret_point;  // on screen: begun by a click there, the caret starts there
    std::optional<gui::Rect> rect;  // the editor where it was last drawn, on screen
};

}  // namespace orlith_ui::text_box
