#include "orlith_ui/widgets/tooltip_box.h"

#include <imgui.h>

namespace orlith_ui::widgets {

void tooltip_box(std::string_view text) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 5));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 1.0f);
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::EndTooltip();
    ImGui::PopStyleVar(3);
}

}  // namespace orlith_ui::widgets
