#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::dialogs {

struct BoxLook {
    float width = 320;
    bool masked = false;
    std::uint32_t rows = 0;
    std::string_view hint;
    bool lines = false;  // several lines: Enter breaks the line and Ctrl+Enter goes on to the dialog
};

// A framed text field on `text`, single-line unless `look.lines` (Enter ends the
// typing and goes on to the dialog), noted among the items as (role, label). Its id starts with
// "dialog/", so the focus goes with the dialog.
widgets::TextFieldResponse framed_box(gui::Surface ui, std::string_view id, std::string& text, const BoxLook& look,
                                      std::vector<Item>& items, std::string_view role, std::string_view label);

}  // namespace orlith_ui::dialogs
