/*
 * Supplies two building blocks for the panes, a compact button and a muted line of text, and notes
 * in draw.items what was drawn.
 */
#include <imgui.h>

#include <string>

#include "dialogs/item_record.h"
#include "i18n/widget_text.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/tokens.h"
#include "pane_parts.h"

namespace orlith_ui::panes {

bool small_button(PaneDraw draw, std::string_view caption, std::string_view tooltip) {
    // The toolkit's small button has no room below the line, and would cut the tails of "p" and "y".
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 1));
    const bool clicked = ImGui::Button(i18n::widget_label(caption).c_str());
    ImGui::PopStyleVar();
    // The "%s" keeps a percent sign in the tooltip from being read as a format.
    if (!tooltip.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(i18n::shown(tooltip)).c_str());
    // A symbol as caption says little in a list, so the tooltip is noted as the name when there is
    // one.
    dialogs::note_item(draw.items, "button", tooltip.empty() ? caption : tooltip);
    return clicked;
}

void empty_text(PaneDraw draw, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(theme::Tokens::get(draw.ui.ctx).text_muted));
    // Zero wraps at the right edge of the content region.
    ImGui::PushTextWrapPos(0);
    i18n::text_line(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    dialogs::note_item(draw.items, "text", text);
}

}  // namespace orlith_ui::panes
