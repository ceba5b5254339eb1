#pragma once

#include <string>
#include <string_view>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::dialogs {

// Every dialog field's focus id starts so, followed by the dialog's kind and "/".
inline constexpr std::string_view FIELD_FOCUS_PREFIX = "dialog/";

// The focus id of a form's field of that key.
inline std::string field_focus_id(std::string_view kind, std::string_view key) {
    return std::string(FIELD_FOCUS_PREFIX).append(kind).append("/").append(key);
}

// A text field in a dialog window, in a thin frame. The window keeps pointer
// presses from the views below, so the field asks for the focus itself.
// Taking the focus selects its text, but a click places the caret where it
// lands. Tab and Shift+Tab give the
// keyboard to the dialog's next or previous field.
widgets::TextFieldResponse framed_text_field(gui::Surface ui, std::string_view id, std::string& text,
                                             const widgets::TextFieldOptions& options);

// While it lives, the first field that the dialog of `kind` draws takes the
// keyboard, unless one of its fields holds it already: a dialog that opens
// gets the typing that follows at once.
class FirstFieldFocus {
public:
    FirstFieldFocus(gui::Context& ctx, std::string_view kind);
    ~FirstFieldFocus();
    FirstFieldFocus(const FirstFieldFocus&) = delete;
    FirstFieldFocus& operator=(const FirstFieldFocus&) = delete;

private:
    gui::Context& ctx_;
};

// For a field about to be drawn: whether it is the first under a FirstFieldFocus
// and should take the keyboard. True at most once per FirstFieldFocus.
bool takes_first_focus(gui::Context& ctx);

}  // namespace orlith_ui::dialogs
