/*
 * Looks up fixed texts in the current language and readies them for ImGui widgets.
 */
#include "i18n/widget_text.h"

#include <imgui.h>

#include "orlith_ui/i18n/language.h"

namespace orlith_ui::i18n {

std::string_view shown(std::string_view english) { return current().tr(english); }

std::string widget_label(std::string_view english) {
    return std::string(shown(english)) + "##" + std::string(english);
}

void text_line(std::string_view english) {
    const std::string_view text = shown(english);
    // The end is passed because a view need not be null-terminated.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

}  // namespace orlith_ui::i18n
