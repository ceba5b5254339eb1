#pragma once

#include <imgui.h>

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::gui {

// The screen rectangle of the item ImGui drew last.
inline Rect last_item_rect() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return {{min.x, min.y}, {max.x, max.y}};
}

}  // namespace orlith_ui::gui
