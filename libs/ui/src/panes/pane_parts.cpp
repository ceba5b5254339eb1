#include <imgui.h>

#include <string>

#include "dialogs/item_record.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/tokens.h"
#include "pane_parts.h"

namespace orlith_ui::panes {

bool small_button(PaneDraw draw, std::string_view caption, std::string_view tooltip) {
    const bool clicked = ImGui::SmallButton(std::string(caption).c_str());
    if (!tooltip.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(tooltip).c_str());
    dialogs::note_item(draw.items, "button", tooltip.empty() ? caption : tooltip);
    return clicked;
}

void empty_text(PaneDraw draw, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(theme::Tokens::get(draw.ui.ctx).text_muted));
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    dialogs::note_item(draw.items, "text", text);
}

}  // namespace orlith_ui::panes
