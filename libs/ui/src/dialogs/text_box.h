#pragma once

#include <string>
#include <string_view>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::dialogs {

// A text field in a dialog window, in a thin frame. The window keeps pointer
// presses from the views below, so the field asks for the focus itself.
widgets::TextFieldResponse framed_text_field(gui::Surface ui, std::string_view id, std::string& text,
                                             const widgets::TextFieldOptions& options);

}  // namespace orlith_ui::dialogs
