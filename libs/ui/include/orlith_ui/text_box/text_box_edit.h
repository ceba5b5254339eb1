#pragma once

#include <cstdint>
#include <string>

namespace orlith_ui::text_box {

// A text box being edited in place; written back when the edit ends.
struct TextBoxEdit {
    std::string text;
    std::string initial_text;
    std::uint64_t document = 0;
    std::uint32_t sheet = 0;
    std::uint32_t cursor = 0;  // the editor widget's caret, in characters
    std::uint32_t shape = 0;
    bool want_focus = true;
};

}  // namespace orlith_ui::text_box
