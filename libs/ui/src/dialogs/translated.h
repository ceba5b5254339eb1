#pragma once

// A dialog's fixed texts in the interface language.

#include <string>
#include <string_view>

namespace orlith_ui::dialogs {

std::string_view shown(std::string_view english);
// A widget's caption in the interface language; the English after "##" keeps
// the widget's id, and so its state, the same in every language.
std::string widget_label(std::string_view english);
// A line of text in the interface language.
void text_line(std::string_view english);

}  // namespace orlith_ui::dialogs
