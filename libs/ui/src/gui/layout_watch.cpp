#include "orlith_ui/gui/layout_watch.h"

#include <imgui_internal.h>

#include <algorithm>

namespace orlith_ui::gui {

bool LayoutWatch::changed_in_frame() {
    if (ImGui::GetCurrentContext() == nullptr) return false;
    std::vector<std::pair<unsigned, Place>> now;
    for (const ImGuiWindow* window : GImGui->Windows) {
        // A tooltip follows the pointer; nothing in it is pressed.
        if (!window->Active || (window->Flags & ImGuiWindowFlags_Tooltip) != 0) continue;
        now.emplace_back(window->ID, Place{window->Pos.x, window->Pos.y, window->Size.x, window->Size.y});
    }
    std::ranges::sort(now);
    const bool changed = now != last_;
    last_ = std::move(now);
    return changed;
}

}  // namespace orlith_ui::gui
