#pragma once

// Fixed interface texts in the interface language, for the toolkit's widgets.

#include <string>
#include <string_view>

namespace orlith_ui::i18n {

std::string_view shown(std::string_view english);
// A widget's caption in the interface language; the English after "##" keeps
// the widget's id, and so its state, the same in every language.
std::string widget_label(std::string_view english);
// A line of text in the interface language.
void text_line(std::string_view english);

}  // namespace orlith_ui::i18n
