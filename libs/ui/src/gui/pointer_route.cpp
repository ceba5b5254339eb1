#include "orlith_ui/gui/pointer_route.h"

#include <imgui_internal.h>

namespace orlith_ui::gui {

bool press_reaches_current_window() {
    if (ImGui::GetCurrentContext() == nullptr) return true;
    const ImGuiContext& g = *GImGui;
    if (g.CurrentWindow == nullptr) return true;
    // Found by the toolkit as the frame began, in front-to-back order, from the
    // pointer the frame's last press left; the input queue ends a frame at a press.
    const ImGuiWindow* under = g.HoveredWindow;
    if (under == nullptr) return ImGui::GetTopMostPopupModal() == nullptr;
    return under->RootWindow == g.CurrentWindow->RootWindow;
}

}  // namespace orlith_ui::gui
