#include "orlith_ui/widgets/tooltip_box.h"

#include <imgui.h>

namespace orlith_ui::widgets {

void tooltip_box(std::string_view text) {
    const ImVec2 padding(8, 5);
    // Sized for this text now: the toolkit fits a tooltip to what it held the frame
    // before, so moving onto the next control would show its text cut for a frame.
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    ImGui::SetNextWindowSize(ImVec2(size.x + 2 * padding.x, size.y + 2 * padding.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 1.0f);
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::EndTooltip();
    ImGui::PopStyleVar(3);
}

}  // namespace orlith_ui::widgets
