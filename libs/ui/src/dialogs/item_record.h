#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

#include "i18n/widget_text.h"
#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui::dialogs {

// Notes the last ImGui item for agents.
inline void note_item(std::vector<Item>& items, std::string_view role, std::string_view label, bool on = false,
                      bool enabled = true) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    items.push_back(Item{std::string(role), std::string(label), {{min.x, min.y}, {max.x, max.y}}, on, enabled});
}

// A fixed text, drawn in the interface language and noted in English as every item is.
inline void fixed_label(std::vector<Item>& items, std::string_view english) {
    i18n::text_line(english);
    note_item(items, "label", english);
}

}  // namespace orlith_ui::dialogs
